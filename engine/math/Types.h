// Vector, rotation and colour types of the engine (left-handed, Y up, Z forward).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;
/// A rotation quaternion. Multiplying a Vec3 rotates it the same way in our left-handed space as the
/// same numbers would in a right-handed one; only the on-screen sense differs, and render/ handles that.
using Quat = glm::quat;
/// A colour of four floats r, g, b, a in 0..1.
using Rgba = glm::vec4;
/// A colour of four bytes r, g, b, a.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Rgba8&) const = default;
};

constexpr Rgba toRgba(Rgba8 c) {
    return Rgba(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

/// Float colour to bytes: each channel clamped to 0..1, times 255, fraction dropped (0.999 -> 254).
constexpr Rgba8 toRgba8(const Rgba& c) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>((v > 0 ? (v < 1 ? v : 1) : 0) * 255.0f);
    }; // NaN -> 0
    return Rgba8{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

namespace axis {
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
} // namespace axis

} // namespace engine
