#pragma once
// The class name of an object as the automation driver reports it ("Sprite", "Spelling").

#include <string>
#include <typeinfo>

namespace engine {

// Demangled name without the engine's namespace ("engine::Sprite" becomes "Sprite").
std::string className(const std::type_info& type);

}  // namespace engine
