#include "game/common/Background.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/SettingsKeys.h"

namespace {

constexpr const char* kFrontPicture = "res/bg2.png";
constexpr const char* kGroundPicture = "res/bg0.png";
constexpr const char* kNearPicture = "res/bg3.png";
constexpr const char* kFarPicture = "res/bg4.png";
constexpr const char* kCloudPicture = "res/cloud.png";

// The ground strip hangs from this height above the visible bottom.
constexpr float kGroundTop = 16;

struct Tint {
    const char* picture;
    engine::Color world[3];
};
constexpr Tint kTints[] = {
    {kFrontPicture, {{164, 246, 76}, {243, 130, 174}, {202, 165, 245}}},
    {kGroundPicture, {{57, 197, 30}, {229, 72, 141}, {132, 64, 229}}},
    {kNearPicture, {{132, 227, 65}, {243, 97, 146}, {172, 137, 237}}},
    {kFarPicture, {{111, 236, 245}, {111, 236, 245}, {111, 236, 245}}},
};

}  // namespace

Background* Background::createBackground(engine::Node* followedLayer) {
    auto* background = engine::createNode<Background>();
    background->setUp(followedLayer);
    return background;
}

engine::Color Background::tintFor(const std::string& picture, int world, bool* tinted) {
    if (tinted) *tinted = false;
    if (world < 1 || world > 3) return engine::Color::white();
    for (const Tint& tint : kTints) {
        if (picture == tint.picture) {
            if (tinted) *tinted = true;
            return tint.world[world - 1];
        }
    }
    return engine::Color::white();
}

void Background::setUp(engine::Node* followedLayer) {
    engine::Director& director = engine::Director::instance();
    origin_ = director.visibleOrigin();
    visible_ = director.visibleSize();
    if (!followedLayer) {
        engine::warn("background: no layer to follow; the landscape stands still");
        followedLayer = engine::Layer::create();
    }
    followed_ = engine::RefPtr<engine::Node>(followedLayer);

    sky_ = engine::LayerColor::create(kSkyColor, 255, 4000, 4000);
    sky_->setPosition(0, 0);
    addChild(sky_, 0);
    setUpRow(far_, RowKind::Far, 0.2f);
    setUpRow(near_, RowKind::Near, 0.55f);
    setUpRow(front_, RowKind::Front, 1.0f);
    setUpRow(clouds_, RowKind::Clouds, 0.08f);
    cloudCursor_ = 0;
    scheduleUpdate([this](float dt) { updateBackground(dt); }, "updateBackground");
}

void Background::setUpRow(Row& row, RowKind kind, float parallax) {
    row.kind = kind;
    row.parallax = parallax;
    row.layer = engine::Layer::create();
    row.layer->setAnchorPoint({0, 0});
    row.layer->setPosition(0, 0);
    addChild(row.layer, 0);

    // Every tile of a row is the same picture, so one measurement gives every position.
    float measured = 0;  // the width the tiles step by
    switch (kind) {
        case RowKind::Far:
            row.extent = measured = pictureWidth(kFarPicture);
            break;
        case RowKind::Near:
            row.extent = measured = pictureWidth(kNearPicture);
            break;
        case RowKind::Front:
            // The ground tile is added last, so the next pair starts at its right edge.
            measured = pictureWidth(kGroundPicture);
            row.extent = std::max(measured, pictureWidth(kFrontPicture));
            break;
        case RowKind::Clouds:
            measured = visible_.width / 2;
            row.extent = pictureWidth(kCloudPicture) * kCloudScale[0];
            break;
    }
    row.pitch = measured - 1.0;
    // A missing picture is 0 wide: its tiles would pile up at one spot, one more every frame.
    // It was warned about when it was looked for; a picture too narrow is warned about here.
    if (row.pitch <= 0 && measured > 0) {
        engine::warnOnce("background row " + std::to_string(int(kind)),
                         "background: a row picture is too narrow; that row stays empty");
    }
}

// The tiles are made at the scene's entry, after the scene before has gone with the pictures
// nobody else held: measured here and not held, the landscape would be decoded twice.
float Background::pictureWidth(const char* picture) {
    auto* sprite = engine::Sprite::create(picture);
    if (engine::Texture* texture = sprite->texture()) pictures_.emplace_back(texture);
    return sprite->contentSize().width;
}

std::vector<const char*> Background::pictures() {
    return {kFarPicture, kNearPicture, kFrontPicture, kGroundPicture, kCloudPicture};
}

void Background::prefetchPictures() {
    for (const char* picture : pictures())
        engine::TextureCache::shared().prefetch(picture);
}

void Background::onEnter() {
    engine::Layer::onEnter();
    for (int i = 0; i < kEntryUpdates; ++i) updateBackground(0);
}

void Background::updateBackground(float dt) {
    (void)dt;
    float t = followed_->position().x;
    for (Row* row : {&clouds_, &far_, &near_, &front_}) row->layer->setPositionX(row->parallax * t);
    extendRow(front_, t);
    extendRow(near_, t);
    extendRow(far_, t);
    extendRow(clouds_, t);
}

int64_t Background::firstVisibleTile(const Row& row, float followedX) const {
    // The visible left edge in the row's own space; tile k covers [k·pitch − 1, k·pitch − 1 + extent).
    double left = origin_.x - double(row.parallax) * followedX;
    double first = std::floor((left + 1.0 - row.extent) / row.pitch) + 1.0;
    return first <= 0 ? 0 : int64_t(first);
}

void Background::extendRow(Row& row, float followedX) {
    if (row.pitch <= 0) return;
    row.next = std::max(row.next, firstVisibleTile(row, followedX));
    // The right end of the row, as if every earlier tile had been made.
    double end = double(row.next) * row.pitch;
    double limit = origin_.x + visible_.width + kLookAhead;
    if (double(row.parallax) * followedX + end < limit) {
        addTile(row, float(end - 1.0), row.next);
        ++row.next;
    }
}

engine::Sprite* Background::makeTile(const char* picture, engine::Vec2 anchor,
                                     engine::Vec2 position) {
    auto* tile = engine::Sprite::create(picture);
    tile->setAnchorPoint(anchor);
    tile->setPosition(position);
    bool tinted = false;
    engine::Color tint =
        tintFor(picture, engine::Director::instance().settings().getInt(keys::kCurrentWorld), &tinted);
    if (tinted) tile->setColor(tint);
    return tile;
}

void Background::addTile(Row& row, float x, int64_t index) {
    switch (row.kind) {
        case RowKind::Far:
            row.layer->addChild(makeTile(kFarPicture, {0, 0}, {x, 0}));
            break;
        case RowKind::Near:
            row.layer->addChild(makeTile(kNearPicture, {0, 0}, {x, 0}));
            break;
        case RowKind::Front: {
            row.layer->addChild(makeTile(kFrontPicture, {0, 0}, {x, 0}));
            auto* ground = makeTile(kGroundPicture, {0, 1}, {x, origin_.y + kGroundTop});
            ground->setVisible(!engine::Director::instance().settings().getBool(keys::kHideGround));
            row.layer->addChild(ground);
            break;
        }
        case RowKind::Clouds: {
            // Clouds cycle through the table by their place in the row, never tinted.
            int entry = int(index % kCloudEntries);
            auto* cloud = engine::Sprite::create(kCloudPicture);
            cloud->setAnchorPoint({0, 0});
            cloud->setPosition(x, origin_.y + visible_.height - kCloudDrop[entry]);
            cloud->setScale(kCloudScale[entry]);
            row.layer->addChild(cloud);
            cloudCursor_ = (entry + 1) % kCloudEntries;
            break;
        }
    }
}
