#pragma once
// Filled circles and rectangles. Shapes are kept as data (for renderers that bake them) and
// tessellated into triangles incrementally, so appending a dot costs the same however many
// there are already.

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace engine {

class DrawNode : public Node {
  public:
    struct Shape {
        enum class Kind : uint8_t { Circle, Rect };
        Kind kind;
        Vec2 a;            // circle centre, or rectangle origin
        Vec2 b;            // rectangle's opposite corner
        float radius = 0;  // circle
        float angle = 0;
        float scaleX = 1, scaleY = 1;
        uint16_t segments = 0;
        Color4F color;
    };

    static DrawNode* create(float lineWidth = 2);

    void drawDot(Vec2 position, float radius, Color4F color);
    void drawSolidCircle(Vec2 center, float radius, float angle, unsigned segments, float scaleX,
                         float scaleY, Color4F color);
    void drawSolidCircle(Vec2 center, float radius, float angle, unsigned segments, Color4F color);
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
    void clear();
    void setLineWidth(float width) { lineWidth_ = width; }
    float lineWidth() const { return lineWidth_; }

    const std::vector<Shape>& shapes() const { return shapes_; }
    // Grows with every change; a clear also changes clearCount.
    uint64_t version() const { return version_; }
    uint64_t clearCount() const { return clearCount_; }
    // Triangles of every shape so far, in local space.
    const std::vector<Vertex>& triangles();

    void draw(Renderer& renderer, const Affine& transform) override;
    void collectFacts(NodeFacts& facts) const override { facts.shapes = shapes_.size(); }

  private:
    void tessellate(const Shape& shape);
    std::vector<Shape> shapes_;
    std::vector<Vertex> triangles_;
    size_t tessellated_ = 0;
    uint64_t version_ = 0;
    uint64_t clearCount_ = 0;
    float lineWidth_ = 2;
};

}  // namespace engine
