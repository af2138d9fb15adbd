// WebReachability: navigator.onLine.
#include "engine/platform/web/WebReachability.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {

// clang-format off
EM_JS(int, brickloft_online, (), {
    return typeof navigator === 'undefined' || navigator.onLine !== false ? 1 : 0;
});
// clang-format on

} // namespace

// Whatever the browser does not flatly call offline, a missing navigator included, comes back as a
// local network; mobile data is not told apart.
NetworkReachability WebReachability::reachability() const {
    return brickloft_online() ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

} // namespace engine
