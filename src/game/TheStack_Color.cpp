// TheStack: the colour of a level, drifting along the four-colour palette loop.
#include "game/TheStack.h"

#include <cmath>

#include "engine/render/MeshFilter.h"
#include "engine/scene/SceneNode.h"

using engine::Rgba;
using engine::Rgba8;

namespace {

/// x to y by f (clamped to 0..1) in floats, back to bytes. Written as x(1 - f) + yf rather than
/// x + (y - x)f so that f = 0 and f = 1 give x and y exactly: the other form can land a hair
/// below y, which the truncating byte conversion turns into y - 1.
Rgba8 blend(Rgba8 from, Rgba8 to, float f) {
    f = f > 0 ? (f < 1 ? f : 1) : 0; // NaN -> 0
    const Rgba x = engine::toRgba(from);
    const Rgba y = engine::toRgba(to);
    return engine::toRgba8(x * (1.0f - f) + y * f);
}

} // namespace

Rgba8 TheStack::Lerp4(Rgba8 a, Rgba8 b, Rgba8 c, Rgba8 d, float t) {
    if (t < 0.25f) return blend(a, b, t * 4.0f);
    if (t < 0.5f) return blend(b, c, (t - 0.25f) * 4.0f);
    if (t < 0.75f) return blend(c, d, (t - 0.5f) * 4.0f);
    return blend(d, a, (t - 0.75f) * 4.0f);
}

void TheStack::ColorMesh(engine::MeshFilter* mesh) {
    // Level 0 is P2; the loop repeats every 8 pi levels, so neighbours differ only slightly.
    const float t = std::sin(static_cast<float>(m_nScoreCount) * 0.25f) * 0.5f + 0.5f;
    const Rgba8 color = Lerp4(m_gameColors[0], m_gameColors[1], m_gameColors[2], m_gameColors[3], t);
    m_lastColor = engine::toRgba(color);
    if (mesh) mesh->setAllColors(color);
}

void TheStack::SetPalette(const std::array<Rgba8, 4>& colors) {
    if (m_bStarted || m_bDead) return;
    m_gameColors = colors;
    // Set up already: repaint as start() painted, child i at level count - 1 - i (the moving tile,
    // the last child, at level 0 and painted last, so m_lastColor ends as it did there).
    const int count = static_cast<int>(theStack.size());
    const int level = m_nScoreCount;
    for (int i = 0; i < count; ++i) {
        engine::SceneNode* tile = theStack[static_cast<std::size_t>(i)].get();
        if (!tile) continue;
        m_nScoreCount = count - 1 - i;
        ColorMesh(tile->getComponent<engine::MeshFilter>());
    }
    m_nScoreCount = level;
}
