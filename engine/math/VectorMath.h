// The vector functions of the engine's math names: the game calls these, never the library beneath.
#pragma once

#include "engine/math/Types.h"

#include <glm/geometric.hpp>

namespace engine {

/// A vector of N floats: Vec2, Vec3, Vec4 (and Rgba).
template <glm::length_t N> using VecN = glm::vec<N, float, glm::defaultp>;

template <glm::length_t N> float length(const VecN<N>& v) {
    return glm::length(v);
}
template <glm::length_t N> float distance(const VecN<N>& a, const VecN<N>& b) {
    return glm::distance(a, b);
}
template <glm::length_t N> float dot(const VecN<N>& a, const VecN<N>& b) {
    return glm::dot(a, b);
}
/// `v` scaled to length 1; a zero vector gives NaNs, so callers check the length first.
template <glm::length_t N> VecN<N> normalize(const VecN<N>& v) {
    return glm::normalize(v);
}
inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return glm::cross(a, b);
}
/// Component by component.
template <glm::length_t N> VecN<N> min(const VecN<N>& a, const VecN<N>& b) {
    return glm::min(a, b);
}
template <glm::length_t N> VecN<N> max(const VecN<N>& a, const VecN<N>& b) {
    return glm::max(a, b);
}

} // namespace engine
