// Readable class names for logs: "UserStorage" rather than a mangled or namespaced name.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

/// The unqualified, demangled name of a type.
std::string typeNameOf(const std::type_info& type);
template <class T> std::string typeNameOf() {
    return typeNameOf(typeid(T));
}

} // namespace engine
