// PerfectSparkle: the pool, the burst size and tint, and the glow.
#include "game/PerfectSparkle.h"

#include "effects/EffectHelper.h"
#include "effects/MovEffect.h"
#include "effects/ObjExplosion.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/World.h"

using engine::Rgba;
using engine::Vec3;

// Clones a pool of scripted effects to reuse on perfect drops, while each glow is cloned afresh
// under its tile. Play takes an effect from NextEffect and sets its path, tint and burst size;
// update then advances the active ones until they finish. The pool is filled in start, so before
// that Play can show only the glow.
PerfectSparkle::PerfectSparkle() {
    AddTints();
}

// The pool is not copied, since its references would lead to the source's clones; start makes new
// ones.
PerfectSparkle::PerfectSparkle(const PerfectSparkle& other)
    : engine::Behaviour<PerfectSparkle>(other), m_template(other.m_template),
      m_glowTemplate(other.m_glowTemplate), m_burst(other.m_burst) {
    AddTints();
}

void PerfectSparkle::AddTints() {
    // A tint just shown weighs a fifth and is back to full weight three draws later.
    m_tints.SetType(PW::STAT_TEST);
    const Rgba tints[] = {
        {1.0f, 0.97f, 0.85f, 1}, {1.0f, 0.86f, 0.55f, 1}, {0.80f, 0.95f, 1.0f, 1}, {1.0f, 0.80f, 0.88f, 1}};
    for (const Rgba& t : tints) {
        PW::StatResult<Rgba> r;
        r.Set(t, 0.2f, 1.0f, 0, 0, 0, 3);
        m_tints.AddResult(r);
    }
}

void PerfectSparkle::start() {
    MovEffect* tmpl = m_template.get();
    if (!tmpl) return;
    engine::SceneNode* prefab = tmpl->node();
    for (int i = 0; i < POOL; ++i) {
        engine::SceneNode* clone = world()->instantiate(*prefab, prefab->parent());
        if (auto* effect = clone->getComponent<MovEffect>()) m_pool.emplace_back(effect);
    }
}

void PerfectSparkle::update() {
    for (const auto& ref : m_pool) {
        MovEffect* effect = ref.get();
        if (!effect || !effect->node()->activeSelf()) continue;
        effect->OnUpdate();
        // Tested after OnUpdate, so an effect that ends in this frame is also put away in it.
        if (effect->IsFinished()) effect->Stop(); // puts it away until the next perfect drop
    }
}

MovEffect* PerfectSparkle::NextEffect() {
    for (const auto& ref : m_pool)
        if (MovEffect* e = ref.get(); e && e->IsFinished()) return e;
    if (m_pool.empty()) return nullptr;
    // With none finished, the pool is taken in turn: 0, 1, 2, 3, then 0 again.
    MovEffect* oldest = m_pool[m_next % m_pool.size()].get();
    m_next = (m_next + 1) % m_pool.size();
    return oldest;
}

void PerfectSparkle::Play(engine::SceneNode& tile, const Vec3& top, const Rgba& color, int combo) {
    if (MovEffect* effect = NextEffect()) {
        // Starting again from the minimum keeps earlier combos from piling up: a combo of 3 adds
        // 12 to 14.
        m_burst.Init(BURST_MIN, BURST_MAX, BURST_MIN);
        m_burst.Add(static_cast<float>(combo * BURST_PER_COMBO));
        // Drawn once per drop, so all parts of the effect share one tint.
        const PW::StatResult<Rgba>* tint = m_tints.TestStat();
        effect->Play(0);
        effect->SetFromToPos(top, top + Vec3(0, RISE, 0));
        for (const auto& part : effect->m_spellHelpers) {
            EffectHelper* h = part.get();
            engine::ParticleEmitter* e = h ? h->getComponent<engine::ParticleEmitter>() : nullptr;
            if (!e) continue;
            // The tile's colour only shades the tint: a channel at 0 still keeps 55 % of it, a
            // channel at 1 keeps it whole.
            e->tint = (tint ? tint->m_value : Rgba(1)) *
                      Rgba(0.55f + 0.45f * color.r, 0.55f + 0.45f * color.g, 0.55f + 0.45f * color.b, 1.0f);
            if (h->m_name == BURST_PART && !e->settings.bursts.empty())
                e->settings.bursts.front().count = static_cast<int>(m_burst.m_fCurrValue);
        }
    }
    if (ObjExplosion* glow = m_glowTemplate.get()) {
        engine::SceneNode* n = world()->instantiate(*glow->node(), &tile);
        n->setActive(true);
        // The small lift keeps the flat glow from lying in the same plane as the top face, where
        // the two would flicker.
        if (auto* g = n->getComponent<ObjExplosion>()) g->Explosion(top + Vec3(0, 0.002f, 0));
    }
}
