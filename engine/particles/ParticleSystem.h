// Simulates every enabled particle emitter of a world once per frame and draws each as one batch
// of camera-facing squares in every camera's view.
#pragma once

#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/ViewPass.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {

class ParticleEmitter;
class RenderSystem;
class Renderer;
class World;

/// Simulation runs at the animate stage (after lateUpdate), so particles are born where the game's
/// code left their emitters this frame. Drawing is a view pass of the render system: one
/// drawBillboards per emitter with particles, per camera whose culling mask shows the emitter's
/// layer. The built-in sprites are textures of the render system's renderer, made once.
class ParticleSystem : public FrameSystem, public ViewPass {
public:
    ParticleSystem(World& world, RenderSystem& render);
    ~ParticleSystem() override;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    void animate(float dt) override;
    void drawView(Renderer& renderer, const CameraView& view, std::uint32_t cullingMask) override;

    /// Live particles of this world after the last step.
    int particleCount() const { return m_particleCount; }
    /// The picture a sprite is drawn with.
    TextureId spriteTexture(std::uint8_t sprite) const;

private:
    World& m_world;
    RenderSystem& m_render;
    TextureId m_sprites[2];
    std::vector<Billboard> m_scratch; ///< one emitter's billboards (capacity kept)
    int m_particleCount = 0;
};

} // namespace engine
