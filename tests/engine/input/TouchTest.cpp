/*
 * Sends touches through the director and checks who receives them, from bare listeners up to menus
 * and scroll views. Plain listeners record what they see in a shared journal, whose order shows
 * the order of delivery, while menus and buttons count their clicks. The menu and scroll fixtures
 * build on the journal fixture, and each puts its widget into the running scene. The touch helper
 * runs one frame per event, so a drag of several moves also has a duration and a speed.
 */
#include <string>
#include <vector>

#include "engine/input/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/TestPng.h"

using namespace engine;
using enginetest::EngineTest;

namespace {
// A listener that writes what it sees into a shared journal.
TouchListener* journalListener(std::vector<std::string>& journal, std::string name, bool claim,
                               bool swallow) {
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(swallow);
    // The journal is captured by reference and must outlive the listener, while name and claim are
    // copied. The return value is the claim: a listener that declines gets no moves and no end.
    listener->onTouchBegan = [&journal, name, claim](Touch*) {
        journal.push_back(name + " began");
        return claim;
    };
    listener->onTouchMoved = [&journal, name](Touch*) { journal.push_back(name + " moved"); };
    listener->onTouchEnded = [&journal, name](Touch*) { journal.push_back(name + " ended"); };
    return listener;
}
}  // namespace

class TouchTest : public EngineTest {
protected:
    Node* addNode(int z) {
        auto* node = Node::create();
        scene->addChild(node, z);
        return node;
    }
    void dragStep(float x, float y) { touch(TouchPhase::Moved, x, y); }
    std::vector<std::string> journal;
};

TEST_F(TouchTest, FrontMostListenerFirstAndClaimVersusSwallow) {
    struct Case {
        const char* name;
        bool frontClaims, frontSwallows;
        std::vector<std::string> expected;
    };
    // Declining stops the front listener after "began", claiming lets both hear everything, and
    // only claiming together with swallowing cuts off the one behind.
    std::vector<Case> cases = {
        {"declines", false, false,
         {"front began", "back began", "back moved", "back ended"}},
        {"claims without swallowing", true, false,
         {"front began", "back began", "front moved", "back moved", "front ended", "back ended"}},
        {"claims and swallows", true, true, {"front began", "front moved", "front ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // Removes the previous case's nodes, whose listeners would otherwise go on writing to the
        // journal.
        scene->removeAllChildren();
        // The scene's own listener is behind everything it holds.
        Node* back = addNode(-1);
        Node* front = addNode(5);
        back->addTouchListener(journalListener(journal, "back", true, false));
        front->addTouchListener(journalListener(journal, "front", c.frontClaims, c.frontSwallows));
        touch(TouchPhase::Began, 5, 5);
        dragStep(6, 6);
        touch(TouchPhase::Ended, 6, 6);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(TouchTest, ASecondFingerIsIgnored) {
    Node* node = addNode(0);
    node->addTouchListener(journalListener(journal, "n", true, true));
    // All five events wait in the queue for a single frame. The second finger goes down, moves and
    // lifts while the first is held, and not even its move may reach the listener, which shows as
    // the missing "n moved".
    director->queueTouch(TouchPhase::Began, {1, 1}, 0);
    director->queueTouch(TouchPhase::Began, {2, 2}, 1);
    director->queueTouch(TouchPhase::Moved, {3, 3}, 1);
    director->queueTouch(TouchPhase::Ended, {3, 3}, 1);
    director->queueTouch(TouchPhase::Ended, {1, 1}, 0);
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"n began", "n ended"}));
}

TEST_F(TouchTest, ListenersOfNodesOutsideTheRunningSceneGetNothing) {
    auto* loose = Node::create();
    // The node has no parent to hold it, so this reference keeps it alive through the frames that
    // the tap runs; the release at the end gives it back.
    loose->retain();
    loose->addTouchListener(journalListener(journal, "loose", true, false));
    tap(1, 1);
    EXPECT_TRUE(journal.empty());
    loose->release();
}

class MenuTest : public TouchTest {
protected:
    // The menu sits at z 10 in front of a listener at z 0 that claims but does not swallow.
    // Whatever the menu lets through therefore shows up in the journal, and an empty journal means
    // that the menu kept the touch.
    void SetUp() override {
        TouchTest::SetUp();
        menu = Menu::create();
        item = MenuItemSprite::create(squareOf(40), nullptr, [this](MenuItem*) { ++fired; });
        item->setPosition({100, 100});  // covers 80..120
        menu->addChild(item);
        scene->addChild(menu, 10);
        behind = addNode(0);
        behind->addTouchListener(journalListener(journal, "behind", true, false));
    }
    static Node* squareOf(float side) {
        auto* node = Node::create();
        node->setContentSize({side, side});
        return node;
    }
    Menu* menu = nullptr;
    MenuItemSprite* item = nullptr;
    Node* behind = nullptr;
    int fired = 0;
};

TEST_F(MenuTest, AnItemFiresWhenTheTouchEndsOnItAndTheMenuSwallows) {
    tap(100, 100);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(journal.empty());
    // Released outside: no fire.
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Moved, 200, 200);
    touch(TouchPhase::Ended, 200, 200);
    EXPECT_EQ(fired, 1);
    // A touch off every item goes through to the listener behind.
    tap(10, 10);
    EXPECT_EQ(journal, (std::vector<std::string>{"behind began", "behind ended"}));
}

TEST_F(MenuTest, DisabledOrHiddenItemsAndHiddenMenusAreNeverHit) {
    struct Case {
        const char* name;
        std::function<void()> hide;
        std::function<void()> undo;
    };
    // Filled in by the last case's hide step and read by its undo step, which is why the lambdas
    // capture by reference.
    Layer* holder = nullptr;
    std::vector<Case> cases = {
        {"disabled item", [&] { item->setEnabled(false); }, [&] { item->setEnabled(true); }},
        {"hidden item", [&] { item->setVisible(false); }, [&] { item->setVisible(true); }},
        {"hidden menu", [&] { menu->setVisible(false); }, [&] { menu->setVisible(true); }},
        {"hidden ancestor",
         [&] {
             // Removing the menu from the scene drops the scene's reference. This extra one keeps
             // the menu alive until the holder has taken it over.
             menu->retain();
             menu->removeFromParent();
             holder = Layer::create();
             holder->addChild(menu);
             menu->release();
             scene->addChild(holder, 10);
             holder->setVisible(false);
         },
         [&] { holder->setVisible(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        c.hide();
        tap(100, 100);
        // The count is never reset between cases, so a click in any of them would make this and
        // all later checks fail.
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(journal.size(), 2u);  // the touch went to the listener behind
        c.undo();
    }
    // The menu still hangs under the holder from the last case. One click here proves that the
    // undo steps worked and that the earlier zeros were not due to a dead item.
    tap(100, 100);
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, ItemColourAndOpacityApplyToItsPictures) {
    Node* picture = item->normalImage();
    item->setColor({170, 170, 170});
    item->setOpacity(0);
    EXPECT_EQ(picture->color(), (Color{170, 170, 170}));
    EXPECT_EQ(picture->opacity(), 0);
    // A picture put in later must take on the opacity that the item already has, not just the one
    // present when it was set.
    auto* replacement = squareOf(40);
    item->setNormalImage(replacement);
    EXPECT_EQ(replacement->opacity(), 0);
}

class ScrollTest : public TouchTest {
protected:
    // The view covers x 0 to 480 and y 25 to 295. Its content is 1812 wide, so it can scroll by
    // 1332 points and starts at its left edge.
    void SetUp() override {
        TouchTest::SetUp();
        view = ScrollView::create();
        view->setContentSize({480, 270});
        view->setAnchorPoint({0.5f, 0.5f});
        view->setPosition({240, 160});  // lower-left at the visible origin (0, 25)
        view->setInnerContainerSize({1812, 270});
        enginetest::writeSolidPng(resourceRoot / "res/tile.png", 200, 200);
        button = Button::create("res/tile.png");  // 46.9 points square
        button->setPosition({105, 135});
        button->addClickEventListener([this](Button*) { ++clicks; });
        view->addChild(button);
        scene->addChild(view, 100);
    }
    // Half of 46.9 is a little over 23, so this point is close enough to the centre to hit the
    // button wherever the content has scrolled.
    Vec2 buttonCentre() const { return button->convertToWorldSpace({23, 23}); }
    ScrollView* view = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollTest, ATapOnAButtonFiresAndZoomsWhilePressed) {
    Vec2 p = buttonCentre();
    touch(TouchPhase::Began, p.x, p.y);
    EXPECT_TRUE(button->isHighlighted());
    // The zoom is applied to the button's first child; the button's own scale is not what is
    // checked.
    EXPECT_NEAR(button->children()[0]->scale(), 1.1f, 1e-5);
    touch(TouchPhase::Ended, p.x, p.y);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollTest, AButtonDoesNotFireWhenTheTouchBecameAScroll) {
    Vec2 p = buttonCentre();
    touch(TouchPhase::Began, p.x, p.y);
    // Ten moves of 6 points take the finger 60 points to the left, enough to turn the press into a
    // scroll.
    for (int i = 1; i <= 10; ++i) touch(TouchPhase::Moved, p.x - 6 * i, p.y);
    EXPECT_TRUE(view->isScrolling());
    // Ending on the button rules out the other reason for not firing, a release outside it.
    touch(TouchPhase::Moved, p.x, p.y);  // back on the button
    touch(TouchPhase::Ended, p.x, p.y);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ScrollTest, AFlickContinuesWithInertiaThenStops) {
    touch(TouchPhase::Began, 400, 100);
    // 20 points per frame is 1200 points per second, a clear flick at the moment of release.
    for (int i = 1; i <= 6; ++i) touch(TouchPhase::Moved, 400 - 20 * i, 100);
    // Read before the finger lifts, so that all movement past this value comes from inertia.
    // Scrolling to the right end of the content makes x smaller, hence the less-than check below.
    float released = view->innerContainerPosition().x;
    touch(TouchPhase::Ended, 280, 100);
    EXPECT_TRUE(view->isScrolling());
    run(0.3);
    EXPECT_LT(view->innerContainerPosition().x, released - 20);
    run(5);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollTest, OverScrollBouncesBackToTheEdge) {
    touch(TouchPhase::Began, 100, 100);
    // The content already rests at its left edge, so 150 points to the right pull it past that
    // edge and x turns positive.
    for (int i = 1; i <= 10; ++i) touch(TouchPhase::Moved, 100 + 15 * i, 100);
    EXPECT_GT(view->innerContainerPosition().x, 0);
    touch(TouchPhase::Ended, 250, 100);
    run(3);
    EXPECT_FALSE(view->isScrolling());
    // Compared exactly: the bounce has to finish on the edge itself, not merely near it.
    EXPECT_EQ(view->innerContainerPosition().x, 0);
}
