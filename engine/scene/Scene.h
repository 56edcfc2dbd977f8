#pragma once
// A scene: the root of what is on screen. Its content size is the visible size.

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    // The visible area when the scene was made; its layout is fixed to it.
    Rect layoutArea() const { return layoutArea_; }

private:
    Rect layoutArea_;
};

}  // namespace engine
