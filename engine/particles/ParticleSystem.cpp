// ParticleSystem: the per-frame step, the built-in sprites and the draw of each emitter.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr int kSpriteSize = 32;

/// White with alpha from `shape(x, y)`, x and y from -1 to 1 across the picture.
template <class Shape> std::vector<std::uint8_t> spritePixels(Shape shape) {
    std::vector<std::uint8_t> rgba(kSpriteSize * kSpriteSize * 4, 255);
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x) {
            // Samples at pixel centres, so the coordinates stay inside the range: x = 0 gives
            // -0.96875 and x = 31 gives 0.96875.
            const float u = (static_cast<float>(x) + 0.5f) / kSpriteSize * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / kSpriteSize * 2.0f - 1.0f;
            // The clamp keeps the cast to a byte in range: sparkle adds up to about 2.56 at the
            // four middle pixels, which becomes a solid 255.
            const float a = std::clamp(shape(u, v), 0.0f, 1.0f);
            rgba[static_cast<std::size_t>(y * kSpriteSize + x) * 4 + 3] =
                static_cast<std::uint8_t>(a * 255.0f);
        }
    return rgba;
}

float softDot(float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    // Zero from radius 1 outwards, so the corners of the square stay transparent; at radius 0.5
    // the squared falloff gives 0.25, stored as 63.
    const float f = std::max(0.0f, 1.0f - r);
    return f * f;
}

/// Two thin crossed rays over a small round glow.
float sparkle(float u, float v) {
    const float au = std::abs(u), av = std::abs(v);
    // Along its length a ray fades linearly to the picture's edge; across, it falls off steeply,
    // to about 0.41 at 0.1 from the axis.
    const float rayX = std::max(0.0f, 1.0f - au) * std::exp(-av * av * 90.0f);
    const float rayY = std::max(0.0f, 1.0f - av) * std::exp(-au * au * 90.0f);
    const float glow = std::exp(-(u * u + v * v) * 10.0f);
    return rayX + rayY + glow * 0.8f;
}

} // namespace

ParticleSystem::ParticleSystem(World& world, RenderSystem& render) : m_world(world), m_render(render) {
    Renderer& r = render.renderer();
    const auto dot = spritePixels(softDot);
    const auto star = spritePixels(sparkle);
    // The slots follow the order of ParticleSprite, whose value spriteTexture uses as the index.
    m_sprites[0] = r.createTexture(kSpriteSize, kSpriteSize, dot.data(), true);
    m_sprites[1] = r.createTexture(kSpriteSize, kSpriteSize, star.data(), true);
    m_scratch.reserve(1024);
    render.addViewPass(this);
}

ParticleSystem::~ParticleSystem() {
    // The pass goes first, so no view is drawn with destroyed textures; the render system must
    // outlive this object.
    m_render.removeViewPass(this);
    for (TextureId t : m_sprites)
        m_render.renderer().destroyTexture(t);
}

TextureId ParticleSystem::spriteTexture(std::uint8_t sprite) const {
    // A value outside the enum falls back to the soft dot.
    return m_sprites[sprite < 2 ? sprite : 0];
}

void ParticleSystem::animate(float dt) {
    int count = 0;
    for (ParticleEmitter* e : ParticleEmitter::enabledEmitters()) {
        // The emitter list is shared by all worlds, so those of other worlds are skipped here and
        // in drawView.
        if (e->node()->world() != &m_world) continue;
        e->simulate(dt);
        count += e->particleCount();
    }
    m_particleCount = count;
}

void ParticleSystem::drawView(Renderer& renderer, const CameraView&, std::uint32_t cullingMask) {
    for (ParticleEmitter* e : ParticleEmitter::enabledEmitters()) {
        if (e->particleCount() == 0 || e->node()->world() != &m_world) continue;
        if (!(cullingMask & Camera::layerBit(e->node()->layer()))) continue;
        // Emptied for each emitter, since a batch has a single texture and blend mode.
        m_scratch.clear();
        e->collect(m_scratch);
        const ParticleSettings& s = e->settings;
        const TextureId texture = s.texture ? s.texture : spriteTexture(static_cast<std::uint8_t>(s.sprite));
        renderer.drawBillboards(m_scratch, {texture, s.blend});
    }
}

} // namespace engine
