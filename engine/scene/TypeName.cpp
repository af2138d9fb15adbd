// Demangling through the C++ ABI.
#include "engine/scene/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>

namespace engine {

std::string typeNameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop namespaces before the last name, but keep template arguments whole.
    const auto angle = name.find('<');
    const auto colon = name.rfind("::", angle);
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

} // namespace engine
