#include "engine/scene/ClippingNode.h"

#include "engine/scene/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createNode<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = createNode<ClippingNode>();
    node->setStencil(stencil);
    return node;
}

ClippingNode::~ClippingNode() {
    if (stencil_) stencil_->release();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    if (stencil) stencil->retain();
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const Affine& parentTransform) {
    if (!isVisible()) return;
    if (!stencil_) {
        // Nothing to clip against: an inverted clip shows everything, a plain one nothing.
        if (inverted_) Node::visit(renderer, parentTransform);
        return;
    }
    Affine transform = parentTransform * nodeToParentTransform();
    renderer.beginStencil(alphaThreshold_, inverted_);
    stencil_->visit(renderer, transform);
    renderer.beginClippedContent();
    Node::visit(renderer, parentTransform);
    renderer.endClip();
}

}  // namespace engine
