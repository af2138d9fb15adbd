// Generational handle of a rigid body: a stale id left over after a destroy is recognised, never followed.
#pragma once

#include <compare>
#include <cstdint>

namespace engine {

/// Names one body of a PhysicsWorld. The slot index is reused after a destroy, the generation is not,
/// so an id kept past its body's destroy reads as dead instead of reaching the slot's next body.
/// A default-constructed id names no body (live bodies never have generation 0).
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr bool valid() const { return generation != 0; }
    constexpr auto operator<=>(const BodyId&) const = default;
};

} // namespace engine
