// Maths functions that give the same bits on every platform the game runs on.
#pragma once

namespace engine {

/// The transcendental functions the simulation uses, written with +, -, *, / and sqrt of IEEE
/// doubles only, so that the desktop (glibc), the browser (musl in WebAssembly) and the server
/// compute the same float for the same argument: a session recorded in the page plays alike on the
/// server. Each works in double and rounds once to float, so results are within 1 ulp (almost always
/// the correctly rounded float). The C library's names (sinf, cosf, ...) are bound to these in the
/// game's executables (PortableMathSymbols.cpp), so Bullet's and glm's calls reach them too.
/// Arguments of sin, cos and tan beyond about 6.6e6 in magnitude are reduced less exactly (still
/// alike everywhere).
class PortableMath {
public:
    static float sin(float x);
    static float cos(float x);
    static void sincos(float x, float& s, float& c);
    static float tan(float x);
    static float asin(float x);
    static float acos(float x);
    static float atan(float x);
    static float atan2(float y, float x);
    static float exp(float x);
    static float pow(float x, float y);
};

} // namespace engine
