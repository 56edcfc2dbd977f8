#pragma once
// Shows its children only where its stencil node draws (or only where it does not, when
// inverted). With an alpha threshold below 1, a picture's transparent pixels do not count.

#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* stencil() const { return stencil_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float alphaThreshold() const { return alphaThreshold_; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const Affine& parentTransform) override;

private:
    Node* stencil_ = nullptr;  // retained; not a child, but runs with the clipping node
    bool inverted_ = false;
    float alphaThreshold_ = 1;
};

}  // namespace engine
