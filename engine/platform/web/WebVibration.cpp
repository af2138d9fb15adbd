// WebVibration: one navigator.vibrate call per pulse, where the browser has it.
#include "engine/platform/web/WebVibration.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {

// clang-format off
EM_JS(void, brickloft_vibrate, (int milliseconds), {
    if (typeof navigator.vibrate === 'function') navigator.vibrate(milliseconds);
});
// clang-format on

} // namespace

void WebVibration::pulse(float strength, int milliseconds) {
    if (strength <= 0.0f || milliseconds <= 0) return;
    brickloft_vibrate(milliseconds);
}

} // namespace engine
