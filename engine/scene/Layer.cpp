#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

Scene* Scene::create() { return createNode<Scene>(); }

Scene::Scene() {
    if (!Director::hasInstance()) return;
    Director& director = Director::instance();
    setContentSize(director.visibleSize());
    layoutArea_ = {director.visibleOrigin(), director.visibleSize()};
}

Layer* Layer::create() { return createNode<Layer>(); }

Layer::Layer() {
    if (Director::hasInstance()) setContentSize(Director::instance().visibleSize());
}

LayerColor* LayerColor::create(Color color, uint8_t opacity, float width, float height) {
    auto* layer = createNode<LayerColor>();
    layer->setColor(color);
    layer->setOpacity(opacity);
    layer->setContentSize({width, height});
    return layer;
}

LayerColor* LayerColor::create(Color color, uint8_t opacity) {
    Size size = Director::hasInstance() ? Director::instance().visibleSize() : Size{};
    return create(color, opacity, size.width, size.height);
}

void LayerColor::draw(Renderer& renderer, const Affine& transform) {
    Size size = contentSize();
    Color c = color();
    uint8_t a = opacity();
    auto vertex = [&](float x, float y) { return Vertex{{x, y}, {0, 0}, c.r, c.g, c.b, a}; };
    Vertex v[6] = {vertex(0, 0),          vertex(size.width, 0), vertex(size.width, size.height),
                   vertex(0, 0), vertex(size.width, size.height), vertex(0, size.height)};
    renderer.drawTriangles(v, 6, transform, BlendFunc::premultiplied());
}

}  // namespace engine
