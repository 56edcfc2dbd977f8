#pragma once
// The landscape behind almost every scene: sky, far and near hills, the front hills with their
// ground strip, and clouds, tinted by the world, with parallax. It follows one layer of its
// scene and extends itself to the right, one tile per row per frame at most.
//
// Every row is a run of equal tiles, so tile k of a row always stands at k × pitch − 1 (pitch:
// the tile's width less the 1-point overlap; for clouds half the visible width less 1). A row
// starts at the first tile that can be seen, not at the landscape's beginning: a scene far along
// the landscape looks the same as if every earlier tile had been made, and costs no more.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

class Background : public engine::Layer {
public:
    static constexpr int kCloudEntries = 6;
    static constexpr float kCloudScale[kCloudEntries] = {1.0f, 0.45f, 0.8f, 0.6f, 0.75f, 0.55f};
    static constexpr float kCloudDrop[kCloudEntries] = {50, 70, 45, 65, 40, 60};
    static constexpr engine::Color kSkyColor{158, 242, 246};
    // How far right of the visible area the rows are built.
    static constexpr float kLookAhead = 200;
    // Updates run at once on entry, so the first frame already shows a filled landscape.
    static constexpr int kEntryUpdates = 100;

    // The caller writes "HIDE_GROUND" first, then adds the result below its followed layer.
    static Background* createBackground(engine::Node* followedLayer);
    // The landscape's pictures, largest first.
    static std::vector<const char*> pictures();
    // Starts decoding the landscape's pictures ahead of a scene that will show it.
    static void prefetchPictures();

    void onEnter() override;
    void updateBackground(float dt);

    // The rows, for scenes and tests that look at them.
    engine::LayerColor* sky() const { return sky_; }
    engine::Layer* farHills() const { return far_.layer; }
    engine::Layer* nearHills() const { return near_.layer; }
    engine::Layer* front() const { return front_.layer; }
    engine::Layer* clouds() const { return clouds_.layer; }
    // The cloud table entry of the next cloud.
    int cloudCursor() const { return cloudCursor_; }

    // The tint of a tile picture in a world; white (no tint) outside worlds 1 to 3.
    static engine::Color tintFor(const std::string& picture, int world, bool* tinted = nullptr);

private:
    enum class RowKind { Far, Near, Front, Clouds };
    struct Row {
        RowKind kind = RowKind::Far;
        engine::Layer* layer = nullptr;
        float parallax = 1;
        double pitch = 0;    // distance from one tile to the next
        double extent = 0;   // how far right of its position a tile can be seen
        int64_t next = 0;    // the index of the next tile
    };

    void setUp(engine::Node* followedLayer);
    void setUpRow(Row& row, RowKind kind, float parallax);
    // A row picture's width, the picture kept from then on.
    float pictureWidth(const char* picture);
    // One tile more, when the row's right end is within reach of the screen.
    void extendRow(Row& row, float followedX);
    int64_t firstVisibleTile(const Row& row, float followedX) const;
    void addTile(Row& row, float x, int64_t index);
    engine::Sprite* makeTile(const char* picture, engine::Vec2 anchor, engine::Vec2 position);

    engine::RefPtr<engine::Node> followed_;
    std::vector<engine::RefPtr<engine::Texture>> pictures_;
    engine::LayerColor* sky_ = nullptr;
    Row far_, near_, front_, clouds_;
    int cloudCursor_ = 0;
    engine::Vec2 origin_;
    engine::Size visible_;
};
