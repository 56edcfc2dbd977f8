#pragma once
// Steps the actions of running nodes once per frame, in the order they were started.
// Entries retain their node; finished and cancelled entries are swept after the phase.

#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

struct ActionEntry {
    RefPtr<Node> target;
    RefPtr<Action> action;
    bool dead = false;
};

class ActionManager {
public:
    ~ActionManager();
    ActionEntry* add(Node* target, Action* action);
    // Stops the action (if it still runs) and drops the entry.
    void cancel(ActionEntry* entry);
    void update(float dt);
    // Frees the cancelled entries now, with the nodes they hold (not during update).
    void dropCancelled() { sweep(); }
    void clear();
    size_t size() const { return entries_.size(); }

private:
    void sweep();
    std::vector<std::unique_ptr<ActionEntry>> entries_;
    size_t deadCount_ = 0;
};

}  // namespace engine
