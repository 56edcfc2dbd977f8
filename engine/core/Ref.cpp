#include "engine/core/Ref.h"

namespace engine {

void Ref::autorelease() { AutoreleasePool::shared().add(this); }

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> objects;
    objects.swap(objects_);
    for (Ref* object : objects) object->release();
}

}  // namespace engine
