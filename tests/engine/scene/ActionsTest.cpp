/*
 * Starts actions on nodes, steps the fixture's clock and compares what the node then shows with
 * values worked out by hand. A test takes a node that is already in the scene, or creates one
 * outside it, runs actions on it, advances with run or frame, and reads the node's properties and
 * its count of running actions. The director's clock is the common time base, so a check made just
 * before or just after a boundary depends on how many frames were stepped.
 */
#include <cmath>
#include <vector>

#include "engine/actions/Actions.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

class ActionsTest : public EngineTest {
protected:
    // Adding the node to the scene here matters: actions make no progress on a node that has not
    // entered one.
    Node* addNode(Vec2 position = {}) {
        auto* node = Node::create();
        node->setPosition(position);
        scene->addChild(node);
        return node;
    }
};

TEST_F(ActionsTest, TwoMoveBysOnOneNodeAddUp) {
    Node* node = addNode({10, 10});
    node->runAction(MoveBy::create(1, {60, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 30}));
    // The two moves overlap, and each adds its own share instead of setting a position: after 0.5
    // s x is 10 + 60 / 2 = 40 and y is 10 + 30 = 40.
    run(0.5);
    EXPECT_NEAR(node->position().x, 40, 1e-3);
    EXPECT_NEAR(node->position().y, 40, 1e-3);
    run(0.5);
    EXPECT_NEAR(node->position().x, 70, 1e-3);
    EXPECT_NEAR(node->position().y, 40, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, ToActionsTakeTheirStartWhenTheyStart) {
    Node* node = addNode({0, 0});
    // The MoveTo must read its start when its turn comes, at x = 100. Had it taken the x = 0 that
    // held at creation, it would have had no distance to cover.
    node->runAction(Sequence::create({MoveBy::create(0.5f, {100, 0}), MoveTo::create(0.5f, {0, 0})}));
    run(0.75);
    EXPECT_NEAR(node->position().x, 50, 1e-3);  // half way back from 100
}

TEST_F(ActionsTest, InstantPartsOfASequenceRunExactlyAtTheirBoundary) {
    Node* node = addNode();
    std::vector<double> calls;
    double start = director->time();
    node->runAction(Sequence::create({
        DelayTime::create(0.5f),
        CallFunc::create([&] { calls.push_back(director->time()); }),
        Hide::create(),
        DelayTime::create(0.25f),
        CallFunc::create([&] { calls.push_back(director->time()); }),
    }));
    // Stops one frame of 1/60 s short of the boundary, so the next frame lands on 0.5 s and must
    // run both the callback and the Hide.
    run(0.5 - 1.0 / 60);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(node->isVisible());
    frame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0] - start, 0.5, 1e-6);
    EXPECT_FALSE(node->isVisible());
    run(0.25);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[1] - calls[0], 0.25, 1e-6);
}

TEST_F(ActionsTest, SpawnRunsPartsTogetherForTheLongest) {
    Node* node = addNode();
    // The scale finishes at 0.5 s while the move goes on, so the spawn still counts as one running
    // action until 1 s.
    node->runAction(Spawn::create({MoveBy::create(1, {100, 0}), ScaleTo::create(0.5f, 2)}));
    run(0.5);
    EXPECT_NEAR(node->scale(), 2, 1e-4);
    EXPECT_NEAR(node->position().x, 50, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 1);
    run(0.5);
    EXPECT_NEAR(node->position().x, 100, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RepeatRestartsItsInnerAction) {
    Node* node = addNode();
    int calls = 0;
    // One round lasts 0.25 s, so rounds end at 0.25, 0.5 and 0.75 s. Each restart moves on from
    // where the node stands, giving x = 10, 20, 30, and the time left up to 1 s adds nothing.
    node->runAction(Repeat::create(
        Sequence::create({MoveBy::create(0.25f, {10, 0}), CallFunc::create([&] { ++calls; })}), 3));
    run(0.5);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(node->position().x, 20, 1e-3);
    run(0.5);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->position().x, 30, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RepeatForeverNeverEndsAndCountsAsRunning) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    run(2.5);
    // 2.5 rounds of 90 degrees make 225, so the half-finished third round counts too. Stopping
    // leaves the node at that angle.
    EXPECT_NEAR(node->rotation(), 225, 1e-2);
    EXPECT_EQ(node->numberOfRunningActions(), 1);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    run(1);
    EXPECT_NEAR(node->rotation(), 225, 1e-2);
}

TEST_F(ActionsTest, EaseInRateTwoSquaresTime) {
    Node* node = addNode();
    node->runAction(EaseIn::create(MoveBy::create(1, {100, 0}), 2));
    struct Point {
        double at;
        float x;
    };
    double start = director->time();
    // With rate 2 the progress is the square of the time: 0.25 gives 0.0625, or 6.25 of the 100
    // points.
    for (Point p : {Point{0.25, 6.25f}, Point{0.5, 25}, Point{1.0, 100}}) {
        // Runs only the time still missing from the absolute target, so the steps of earlier
        // rounds are not counted twice.
        run(start + p.at - director->time());
        EXPECT_NEAR(node->position().x, p.x, 1e-2) << "at " << p.at;
    }
}

TEST_F(ActionsTest, JumpByOffsetIsLinearPlusParabolicHops) {
    Node* node = addNode();
    const Vec2 d{-600, 0};
    const float h = 250;
    const int n = 2;
    node->runAction(JumpBy::create(1, d, h, n));
    double start = director->time();
    for (double at : {0.1, 0.25, 0.4, 0.5, 0.8, 1.0}) {
        run(start + at - director->time());
        // The expected curve uses the clock's real reading, capped at the action's length, because
        // whole frames need not land exactly on the wanted time.
        float t = static_cast<float>(std::min(1.0, director->time() - start));
        // The fraction of the current hop. At t = 0.1 two hops give f = 0.2, so the height is 250
        // * 4 * 0.2 * 0.8 = 160 and x is -60. At f = 0.5 the hop peaks at 250.
        float f = std::fmod(t * n, 1.0f);
        EXPECT_NEAR(node->position().x, d.x * t, 1e-2) << at;
        EXPECT_NEAR(node->position().y, h * 4 * f * (1 - f), 1e-2) << at;
    }
}

TEST_F(ActionsTest, StopAllActionsEndsThemAtOnce) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}));
    node->runAction(MoveBy::create(1, {10, 0}));
    // A sequence counts as one action, however many parts it has.
    EXPECT_EQ(node->numberOfRunningActions(), 2);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    run(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->position().x, 0);
}

TEST_F(ActionsTest, StopAllFromInsideASequenceStopsItsLaterParts) {
    Node* node = addNode();
    int later = 0;
    // Both parts are instant and due in the same frame, so the stop has to take effect between
    // them, while the sequence itself is being run.
    node->runAction(Sequence::create({CallFunc::create([](Node* n) { n->stopAllActions(); }),
                                      CallFunc::create([&] { ++later; })}));
    run(0.1);
    EXPECT_EQ(later, 0);
}

TEST_F(ActionsTest, ActionsWaitForTheNodeToEnterAndEndWhenItLeaves) {
    auto* node = Node::create();
    node->retain();  // kept across frames before it is added
    node->runAction(MoveBy::create(1, {60, 0}));
    run(0.5);
    EXPECT_EQ(node->position().x, 0);  // not in the scene yet
    scene->addChild(node);
    // The 0.5 s spent outside the scene did not count: half of the move is done here, not all of
    // it.
    run(0.5);
    EXPECT_NEAR(node->position().x, 30, 1e-3);
    node->removeFromParent();
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    scene->addChild(node);
    run(1);
    EXPECT_NEAR(node->position().x, 30, 1e-3);  // the action ended with the exit
    // Balances the retain above; the scene holds the node from here on.
    node->release();
}

TEST_F(ActionsTest, FadeAndTintInterpolateFromTheirStart) {
    Node* node = addNode();
    node->setOpacity(0);
    node->setColor({0, 0, 0});
    node->runAction(FadeTo::create(1, 200));
    node->runAction(TintTo::create(1, Color{200, 100, 0}));
    run(0.5);
    // Halfway from 0 to 200 is 100, and the tint, running beside the fade, is halfway from black.
    EXPECT_EQ(node->opacity(), 100);
    EXPECT_EQ(node->color(), (Color{100, 50, 0}));
}
