/*
 * Steps started actions once a frame and frees them afterwards. A finished or cancelled entry is
 * only marked dead, so pointers to it stay valid during update; sweep then releases it. A node's
 * actionEntries_ can point to the same entry and has to lose that pointer before the entry is
 * freed.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() { clear(); }

ActionEntry* ActionManager::add(Node* target, Action* action) {
    auto entry = std::make_unique<ActionEntry>();
    entry->target = RefPtr<Node>(target);
    entry->action = RefPtr<Action>(action);
    ActionEntry* raw = entry.get();
    entries_.push_back(std::move(entry));
    action->startWithTarget(target);
    return raw;
}

void ActionManager::cancel(ActionEntry* entry) {
    if (!entry || entry->dead) return;
    entry->dead = true;
    ++deadCount_;
    if (entry->action->isRunning()) entry->action->stop();
}

void ActionManager::update(float dt) {
    // Actions started during this phase are first stepped in the next frame.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        ActionEntry* entry = entries_[i].get();
        if (entry->dead) continue;
        // Entries (and the node and action they hold) are freed only by the sweep below.
        entry->action->step(dt);
        // The step may have cancelled its own entry through a callback; the entry is then left
        // alone here.
        if (!entry->dead && entry->action->isDone()) {
            std::erase(entry->target->actionEntries_, entry);
            cancel(entry);
        }
    }
    sweep();
}

void ActionManager::sweep() {
    if (deadCount_ == 0) return;
    std::vector<std::unique_ptr<ActionEntry>> dead;
    auto alive = std::stable_partition(entries_.begin(), entries_.end(),
                                       [](const auto& e) { return !e->dead; });
    // Dead entries leave entries_ and the count is reset before their nodes are released, so code
    // run by that release meets a consistent list.
    for (auto it = alive; it != entries_.end(); ++it) dead.push_back(std::move(*it));
    entries_.erase(alive, entries_.end());
    deadCount_ = 0;
    dead.clear();
}

void ActionManager::clear() {
    auto entries = std::move(entries_);
    entries_.clear();
    deadCount_ = 0;
    for (auto& e : entries)
        if (e->target) std::erase(e->target->actionEntries_, e.get());
}

}  // namespace engine
