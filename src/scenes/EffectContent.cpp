// EffectContent: emitters, parts and templates of the game scene's effects.
#include "scenes/EffectContent.h"

#include "effects/CombineEffect.h"
#include "effects/EffectHelper.h"
#include "effects/MovEffect.h"
#include "effects/ObjExplosion.h"
#include "effects/PEOptimization.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/DustPuffPool.h"
#include "game/PerfectSparkle.h"

using engine::ParticleEmitter;
using engine::ParticleSettings;
using engine::Rgba;
using engine::SceneNode;
using engine::Vec2;
using engine::Vec3;

namespace {

/// Stars thrown up and out from the tile's top, falling back as they fade through the tint.
ParticleSettings burstSettings() {
    ParticleSettings s;
    s.duration = 0.1f;
    s.bursts = {{0.0f, PerfectSparkle::BURST_MIN}};
    s.lifetime = {0.45f, 0.85f};
    s.speed = {1.3f, 2.6f};
    s.size = {0.12f, 0.24f};
    s.spin = {-3.0f, 3.0f};
    s.sizeOverLife = {1.0f, 0.3f};
    s.colorOverLife = engine::ParticleGradient(Rgba(1, 1, 1, 1), Rgba(1, 1, 1, 0));
    // The two-key gradient above is dropped and rebuilt with a middle key: alpha loses only 0.2
    // over the first 60% of a star's life and the other 0.8 over the last 40%, so stars stay
    // bright until late.
    s.colorOverLife.clear();
    s.colorOverLife.add(0.0f, Rgba(1, 1, 1, 1));
    s.colorOverLife.add(0.6f, Rgba(1, 1, 1, 0.8f));
    s.colorOverLife.add(1.0f, Rgba(1, 1, 1, 0));
    s.shapeRadius = 0.35f;
    s.direction = {0, 1, 0};
    s.spreadDegrees = 70.0f;
    s.gravity = {0, -3.0f, 0};
    s.drag = 1.6f;
    s.sprite = engine::ParticleSprite::Sparkle;
    s.blend = engine::BlendMode::Additive;
    return s;
}

/// A glitter left behind by the part as it rises.
ParticleSettings riseSettings() {
    ParticleSettings s;
    s.duration = 1.0f;
    s.looping = true;
    // At 55 a second and at most 0.55 seconds of life, about 30 specks are alive at once, which
    // fits the cap of 40 this part is given. Raise the rate or the lifetime and the cap has to
    // grow too.
    s.rateOverTime = 55.0f;
    s.lifetime = {0.3f, 0.55f};
    s.speed = {0.05f, 0.3f};
    s.size = {0.05f, 0.1f};
    s.sizeOverLife = {1.0f, 0.2f};
    s.colorOverLife = engine::ParticleGradient(Rgba(1, 1, 1, 0.9f), Rgba(1, 1, 1, 0));
    s.shapeRadius = 0.12f;
    s.sprite = engine::ParticleSprite::Sparkle;
    s.blend = engine::BlendMode::Additive;
    return s;
}

// Builds one part as a child of the effect, with its emitter and its script on the same node. The
// name goes to both the node and `m_name`. The returned pointer is for further setup only; the
// caller does not own it.
EffectHelper* addPart(engine::World& world, SceneNode& effect, const char* name, ParticleSettings settings,
                      int maxParticles) {
    SceneNode* n = world.createNode(name, &effect);
    n->addComponent<ParticleEmitter>(std::move(settings), maxParticles);
    auto* part = n->addComponent<EffectHelper>();
    part->m_name = name;
    return part;
}

MovEffect* addSparkleTemplate(engine::World& world, engine::Scene& scene) {
    SceneNode* root = world.createNode("PerfectSparkleEffect", nullptr, &scene);
    world.createNode("StartPos", root);
    world.createNode("EndPos", root);
    EffectHelper* burst = addPart(world, *root, PerfectSparkle::BURST_PART, burstSettings(), 48);
    burst->m_endType = EffectHelper::END::Time;
    // The burst part ends long before its stars do (the shortest lives 0.45), so the glitter it
    // triggers begins while they are still flying.
    burst->m_endTime = 0.05f;
    burst->m_vMovementFactor = {0, 0}; // stays on the tile
    EffectTrigger rise;
    rise.m_nTriggerType = TRIGGER::End;
    // Must match the name given to the glitter part below: that part starts only by trigger, so a
    // rename on one side alone would leave it silent.
    rise.m_effectName = "Rise";
    burst->m_triggers.push_back(rise);

    EffectHelper* glitter = addPart(world, *root, "Rise", riseSettings(), 40);
    glitter->m_startType = EffectHelper::START::Trigger;
    glitter->m_endType = EffectHelper::END::Move;
    glitter->m_vMovementFactor = {2.4f, -1.2f}; // quick off the tile, slowing as it climbs

    auto* effect = root->addComponent<MovEffect>();
    effect->m_spellHelpers = {burst, glitter};
    root->addComponent<PEOptimization>();
    // Switched off once fully assembled, so the template does not play in the scene itself.
    root->setActive(false);
    return effect;
}

/// A soft additive square lying on a tile's top face: its parent tile gives it the tile's size.
ObjExplosion* addGlowTemplate(engine::World& world, engine::Scene& scene) {
    SceneNode* n = world.createNode("PerfectGlow", nullptr, &scene);
    // Turns the upright quad flat. With culling off below, it shows whichever of its sides ends up
    // facing the camera.
    n->setLocalEulerAngles({90, 0, 0});
    n->addComponent<engine::MeshFilter>(engine::unitQuad());
    engine::Material m;
    // Blending is additive, so this is the amount of light added to the tile, about 0.3 per
    // channel, and not a grey laid over it. Slightly less blue keeps the glow warm.
    m.color = Rgba(0.30f, 0.30f, 0.28f, 1.0f);
    m.lit = false;
    m.cullBackFaces = false;
    m.blend = engine::BlendMode::Additive;
    n->addComponent<engine::MeshRenderer>(m);
    n->addComponent<ObjExplosion>();
    n->setActive(false);
    return n->getComponent<ObjExplosion>();
}

/// A soft cloud that swells as it settles.
ParticleSettings dustSettings() {
    ParticleSettings s;
    s.duration = 0.1f;
    s.bursts = {{0.0f, 14}};
    s.lifetime = {0.6f, 1.1f};
    s.speed = {0.5f, 1.4f};
    s.size = {0.25f, 0.45f};
    // Factors on the starting size: a 0.45 puff begins at 0.36 and ends at about 0.86.
    s.sizeOverLife = {0.8f, 1.9f};
    s.colorOverLife = engine::ParticleGradient(Rgba(0.93f, 0.89f, 0.84f, 0.6f), Rgba(0.93f, 0.89f, 0.84f, 0));
    s.shapeRadius = 0.2f;
    s.spreadDegrees = 80.0f;
    s.gravity = {0, -0.4f, 0};
    s.drag = 2.2f;
    s.blend = engine::BlendMode::Alpha;
    return s;
}

/// Small chips of the rubble's colour thrown out and falling.
ParticleSettings chipSettings() {
    ParticleSettings s;
    s.duration = 0.1f;
    s.bursts = {{0.0f, 8}};
    s.lifetime = {0.45f, 0.8f};
    s.speed = {2.0f, 3.6f};
    s.size = {0.06f, 0.11f};
    s.spreadDegrees = 55.0f;
    // Far heavier than the dust's 0.4: over the longest life of 0.8 seconds this pulls a chip down
    // by about 2.9 units, while the cloud hangs.
    s.gravity = {0, -9.0f, 0};
    s.blend = engine::BlendMode::Alpha;
    return s;
}

// Dust sits on the root and chips on a child, so moving or activating the root handles both. Each
// cap leaves room above its single burst: 20 for 14 puffs, 12 for 8 chips.
CombineEffect* addDustTemplate(engine::World& world, engine::Scene& scene) {
    SceneNode* root = world.createNode("DustPuff", nullptr, &scene);
    root->addComponent<ParticleEmitter>(dustSettings(), 20);
    SceneNode* chips = world.createNode("Chips", root);
    chips->addComponent<ParticleEmitter>(chipSettings(), 12);
    root->addComponent<PEOptimization>();
    auto* group = root->addComponent<CombineEffect>();
    root->setActive(false);
    return group;
}

} // namespace

PerfectSparkle* EffectContent::AddPerfectSparkle(engine::World& world, engine::Scene& scene) {
    MovEffect* effect = addSparkleTemplate(world, scene);
    ObjExplosion* glow = addGlowTemplate(world, scene);
    auto* owner = world.createNode("PerfectSparkle", nullptr, &scene)->addComponent<PerfectSparkle>();
    // Set only after `addComponent` has returned, so code that runs while the component is being
    // added cannot rely on either template. The same holds for the pool below.
    owner->m_template = effect;
    owner->m_glowTemplate = glow;
    return owner;
}

DustPuffPool* EffectContent::AddDustPuffs(engine::World& world, engine::Scene& scene) {
    auto* pool = world.createNode("DustPuffs", nullptr, &scene)->addComponent<DustPuffPool>();
    pool->m_template = addDustTemplate(world, scene);
    return pool;
}
