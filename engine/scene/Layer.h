#pragma once
// Layers group nodes; their content size is the visible size. LayerColor fills a rectangle.

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    Layer();
};

class LayerColor : public Layer {
public:
    static LayerColor* create(Color color, uint8_t opacity, float width, float height);
    // Fills the visible size.
    static LayerColor* create(Color color, uint8_t opacity);
    void draw(Renderer& renderer, const Affine& transform) override;
};

}  // namespace engine
