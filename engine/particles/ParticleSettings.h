// What an emitter makes: how many particles, when, where they go, how they look over their life.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Types.h"
#include "engine/particles/ParticleGradient.h"
#include "engine/render/RenderTypes.h"

namespace engine {

/// A number of particles emitted at once, `time` seconds into each pass of the emitter.
struct ParticleBurst {
    float time = 0;
    int count = 0;
};

/// The built-in particle pictures (white, so the colour comes from the particle).
enum class ParticleSprite : std::uint8_t {
    SoftDot, ///< a round spot fading to its edge
    Sparkle, ///< a four-pointed star with a bright centre
};

/// Ranges (x, y) are drawn uniformly per particle, both ends included.
struct ParticleSettings {
    float duration = 1.0f; ///< seconds of one pass of emission
    bool looping = false;  ///< passes repeat until stopped
    bool playOnAwake = false;
    float rateOverTime = 0.0f; ///< particles per second while emitting
    std::vector<ParticleBurst> bursts;

    Vec2 lifetime{1.0f, 1.0f}; ///< seconds
    Vec2 speed{1.0f, 1.0f};    ///< world units per second at birth
    Vec2 size{0.1f, 0.1f};     ///< world units at birth
    Vec2 spin{0.0f, 0.0f};     ///< radians per second
    /// Size at birth and at death, as multiples of the start size (linear between).
    Vec2 sizeOverLife{1.0f, 1.0f};
    /// Colour over life, times the emitter's tint when the particle was born.
    ParticleGradient colorOverLife;

    /// Where particles start: a sphere of this radius around the emitter's node.
    float shapeRadius = 0.0f;
    /// They leave along this direction (in the node's frame), spread over a cone of this half-angle
    /// in degrees (180: every direction).
    Vec3 direction{0, 1, 0};
    float spreadDegrees = 180.0f;
    Vec3 gravity{0}; ///< world units per second², world space
    float drag = 0;  ///< share of the speed lost per second

    /// True: particles live in world space and stay behind when the node moves. False: they move
    /// with the node.
    bool worldSpace = true;

    ParticleSprite sprite = ParticleSprite::SoftDot;
    TextureId texture; ///< overrides the sprite when set
    BlendMode blend = BlendMode::Additive;
};

} // namespace engine
