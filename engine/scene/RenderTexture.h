#pragma once
// An off-screen picture. Between begin and end, each node handed to visitNode is drawn with
// its own transform only, as if it stood at the root (its parent's transform is not applied).
// The result shows through sprite(), a child flipped vertically, centred on this node.

#include "engine/assets/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class RenderTexture : public Node {
public:
    // Size in points.
    static RenderTexture* create(float width, float height);

    Sprite* sprite() const { return sprite_; }
    Texture* texture() const { return texture_.get(); }

    void begin();
    void beginWithClear(Color4F color);
    void visitNode(Node* node);
    void end();
    void clear(Color4F color);

private:
    RefPtr<Texture> texture_;
    Sprite* sprite_ = nullptr;  // child
    bool drawing_ = false;
};

}  // namespace engine
