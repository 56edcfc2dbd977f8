// Render textures: a scene drawn into one and shown as its (flipped) sprite matches the scene.

#include "RenderFixture.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/RenderTexture.h"

namespace rendertest {
namespace {

class RenderTextureRender : public RenderTest {
  protected:
    void SetUp() override { open(480, 320); }
};

TEST_F(RenderTextureRender, PictureOfASceneMatchesTheScene) {
    // The same small scene twice: drawn directly on the left, through a texture on the right.
    // Red in its top-left quarter, blue along its bottom, a green dot: any flip would show.
    auto makeScene = [this] {
        auto* root = engine::Node::create();
        root->addChild(fill(kRed, 0, 50, 50, 50));
        root->addChild(fill(kBlue, 0, 0, 100, 20));
        auto* dot = engine::DrawNode::create();
        dot->drawDot({75, 75}, 10, {0, 1, 0, 1});
        root->addChild(dot);
        return root;
    };
    auto* direct = makeScene();
    direct->setPosition({40, 100});
    scene->addChild(direct);

    auto* picture = engine::RenderTexture::create(100, 100);
    picture->setAnchorPoint({0, 0});
    picture->setPosition({300, 100});
    scene->addChild(picture);
    engine::Node* drawn = makeScene();
    drawn->retain();
    picture->beginWithClear({0, 0, 0, 0});
    picture->visitNode(drawn);
    picture->end();
    drawn->release();
    draw();

    for (float y = 2.5f; y < 100; y += 5)
        for (float x = 2.5f; x < 100; x += 5)
            ASSERT_THAT(at(300 + x, 100 + y), LooksLike(at(40 + x, 100 + y))) << x << ", " << y;
    EXPECT_THAT(at(310, 190), LooksLike(kRed));
    EXPECT_THAT(at(375, 175), LooksLike(kGreen));
}

TEST_F(RenderTextureRender, RenderTextureShownBeforeItWasDrawnIsTransparent) {
    scene->addChild(fill(kWhite, 0, 0, 480, 320));
    auto* picture = engine::RenderTexture::create(50, 50);
    picture->setPosition({240, 160});
    scene->addChild(picture);
    draw();
    EXPECT_THAT(at(240, 160), LooksLike(kWhite));
}

TEST_F(RenderTextureRender, DrawingTheSceneAtOnceIntoATextureTakesItsPhoto) {
    scene->addChild(fill(kRed, 0, 0, 240, 320));
    scene->addChild(fill(kBlue, 240, 0, 240, 160));
    draw();
    auto* photo = engine::RenderTexture::create(480, 320);
    photo->beginWithClear({0, 0, 0, 1});
    director->drawScene();
    photo->end();
    // The photo, a quarter of the size, over the top-right corner of the scene.
    photo->setScale(0.25f);
    photo->setPosition({420, 280});
    scene->addChild(photo);
    draw();
    EXPECT_THAT(at(370, 260), LooksLike(kRed));    // the photo's red half
    EXPECT_THAT(at(450, 255), LooksLike(kBlue));   // its blue quarter
    EXPECT_THAT(at(450, 300), LooksLike(kBlack));  // its empty quarter
    EXPECT_THAT(at(100, 100), LooksLike(kRed));    // and the window still shows the scene
    EXPECT_THAT(at(300, 100), LooksLike(kBlue));
}

}  // namespace
}  // namespace rendertest
