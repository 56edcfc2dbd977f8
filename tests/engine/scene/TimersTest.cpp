/*
 * Checks when one-shot timers, repeating timers and per-frame updates fire, in which order, and
 * what becomes of them when their node leaves the scene. Callbacks record a count, a name or the
 * time since the test began, and the test steps the clock and compares. Timers belong to a node
 * and are told apart by a key, so both the node's place in the scene and the reuse of a key decide
 * what fires.
 */
#include <vector>

#include "engine/actions/Actions.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

class TimersTest : public EngineTest {
protected:
    Node* addNode() {
        auto* node = Node::create();
        scene->addChild(node);
        return node;
    }
    // Reads the clock at the moment of the call, so a callback that uses it records its own firing
    // time.
    double since(double start) const { return director->time() - start; }
};

TEST_F(TimersTest, OneShotFiresAtTheFirstFrameAtOrAfterItsDelay) {
    Node* node = addNode();
    double start = director->time();
    std::vector<double> fired;
    node->scheduleOnce([&](float) { fired.push_back(since(start)); }, 0.5f, "once");
    // Runs well past the delay, so a second firing would show up in the count.
    run(2);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0], 0.5, 1e-6);
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(TimersTest, ReschedulingAPendingOneShotRestartsIt) {
    Node* node = addNode();
    double start = director->time();
    std::vector<double> fired;
    node->scheduleOnce([&](float) { fired.push_back(since(start)); }, 1.0f, "restart");
    run(0.5);
    // The same key replaces the waiting timer, and the new delay counts from now: 0.5 + 1.0 = 1.5
    // s. Nothing may fire at 1.0 s, when the first was due.
    node->scheduleOnce([&](float) { fired.push_back(since(start)); }, 1.0f, "restart");
    run(2);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0], 1.5, 1e-6);
}

TEST_F(TimersTest, RepeatingTimerFirstFiresOneIntervalAfterScheduling) {
    Node* node = addNode();
    double start = director->time();
    std::vector<double> fired;
    node->schedule([&](float) { fired.push_back(since(start)); }, 0.25f, "tick");
    run(1);
    ASSERT_EQ(fired.size(), 4u);
    for (size_t i = 0; i < fired.size(); ++i) EXPECT_NEAR(fired[i], 0.25 * (i + 1), 1e-6);
}

TEST_F(TimersTest, RepeatingTimerCatchesUpAfterALongFrame) {
    Node* node = addNode();
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.1f, "tick");
    // One long frame covers the firings due at 0.1, 0.2 and 0.3 s, so the callback runs three
    // times within it and 0.05 s is left over.
    director->step(0.35f);
    EXPECT_EQ(fired, 3);
}

TEST_F(TimersTest, UpdatesRunAfterActionsAndBeforeTimers) {
    Node* node = addNode();
    std::vector<std::string> order;
    // Registered in the reverse of the expected order, so the result can only come from the
    // director's fixed phases within a frame.
    node->scheduleOnce([&](float) { order.push_back("timer"); }, 0, "t");
    node->scheduleUpdate([&](float) { order.push_back("update"); });
    node->runAction(CallFunc::create([&] { order.push_back("action"); }));
    frame();
    EXPECT_EQ(order, (std::vector<std::string>{"action", "update", "timer"}));
}

TEST_F(TimersTest, TimersOfANodeThatLeftNeverRunAgain) {
    Node* node = addNode();
    // Without this the node could be freed when its parent lets go of it, and it is added again
    // later.
    node->retain();
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, 0.2f, "once");
    node->schedule([&](float) { ++fired; }, 0.1f, "tick");
    node->scheduleUpdate([&](float) { ++fired; });
    node->removeFromParent();
    run(1);
    // Coming back must not revive anything: leaving cancels the timers and does not merely pause
    // them.
    scene->addChild(node);
    run(1);
    EXPECT_EQ(fired, 0);
    node->release();
}

TEST_F(TimersTest, TimersScheduledBeforeEnteringCountFromEntry) {
    auto* node = Node::create();
    node->retain();  // kept across frames before it is added
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, 0.5f, "once");
    run(1);
    EXPECT_EQ(fired, 0);
    scene->addChild(node);
    double start = director->time();
    // One frame short of the delay. The second spent outside the scene has not shortened the wait.
    run(0.5 - 1.0 / 60);
    EXPECT_EQ(fired, 0);
    frame();
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(director->time() - start, 0.5, 1e-6);
    node->release();
}

TEST_F(TimersTest, ANodeMayRemoveItselfFromItsOwnCallbacks) {
    struct Case {
        const char* name;
        // Sets up a callback that takes the node out of the scene while the director is still
        // working through its callbacks.
        std::function<void(Node*)> arm;
    };
    std::vector<Case> cases = {
        {"timer", [](Node* n) { n->scheduleOnce([n](float) { n->removeFromParent(); }, 0, "t"); }},
        {"update", [](Node* n) { n->scheduleUpdate([n](float) { n->removeFromParent(); }); }},
        {"action", [](Node* n) { n->runAction(Sequence::create({DelayTime::create(0.02f), RemoveSelf::create()})); }},
        {"sibling", [this](Node* n) {
             auto* sibling = Node::create();
             scene->addChild(sibling);
             // Removes another node as well as its own within one callback, so two entries vanish
             // during the same pass.
             n->scheduleOnce([n, sibling](float) { sibling->removeFromParent(); n->removeFromParent(); }, 0, "t");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the node and its child exist; equal counts at the end mean that both were
        // freed, not just detached.
        int before = Node::liveCount();
        auto* node = Node::create();
        node->addChild(Node::create());
        scene->addChild(node);
        c.arm(node);
        frames(3);
        EXPECT_EQ(scene->children().size(), 0u);
        EXPECT_EQ(Node::liveCount(), before);
    }
}
