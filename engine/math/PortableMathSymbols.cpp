// The C library's float maths names, bound to PortableMath in every executable that links the engine.
//
// Bullet is Debian's shared library on the desktop and our own build in the browser; both call
// sinf, cosf, acosf, atan2f, powf, ... by name. Defined here, in the executable, these definitions
// come first for every library of the process (the dynamic linker's ordinary interposition; in
// WebAssembly the static link takes them before the C library's), so the simulation's maths is
// PortableMath's on every target without building Bullet ourselves on the desktop.
#include "engine/math/PortableMath.h"

using engine::PortableMath;

extern "C" {

__attribute__((used, visibility("default"))) float sinf(float x) {
    return PortableMath::sin(x);
}
__attribute__((used, visibility("default"))) float cosf(float x) {
    return PortableMath::cos(x);
}
__attribute__((used, visibility("default"))) void sincosf(float x, float* s, float* c) {
    PortableMath::sincos(x, *s, *c);
}
__attribute__((used, visibility("default"))) float tanf(float x) {
    return PortableMath::tan(x);
}
__attribute__((used, visibility("default"))) float asinf(float x) {
    return PortableMath::asin(x);
}
__attribute__((used, visibility("default"))) float acosf(float x) {
    return PortableMath::acos(x);
}
__attribute__((used, visibility("default"))) float atanf(float x) {
    return PortableMath::atan(x);
}
__attribute__((used, visibility("default"))) float atan2f(float y, float x) {
    return PortableMath::atan2(y, x);
}
__attribute__((used, visibility("default"))) float expf(float x) {
    return PortableMath::exp(x);
}
__attribute__((used, visibility("default"))) float powf(float x, float y) {
    return PortableMath::pow(x, y);
}

} // extern "C"
