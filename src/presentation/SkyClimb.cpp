// SkyClimb: the score's position among the variants, blended with the game's smooth step.
#include "presentation/SkyClimb.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "game/TheStack.h"
#include "presentation/Background.h"
#include "presentation/BackgroundGradient.h"
#include "presentation/BackgroundHandler.h"
#include "util/Math.h"

// Turns the run's score into a sky position and paints the camera with it. update eases
// m_fPosition towards score over m_fScorePerSky, SkyAt blends the two variants around that
// position, and BackgroundGradient::Paint applies the result. m_fPainted remembers the last
// position painted, and starting at -1 it lets the first sky through.
bool SkyClimb::SkyAt(float position, engine::Rgba& top, engine::Rgba& bottom) const {
    const BackgroundHandler* handler = m_handler.get();
    if (!handler || handler->ShownIndex() < 0 || handler->m_backgrounds.empty()) return false;
    const int count = static_cast<int>(handler->m_backgrounds.size());
    const float whole = std::floor(std::max(0.0f, position));
    // With four variants, variant 2 shown and position 2.25, this gives (2 + 2) % 4 = 0, blending
    // towards variant 1.
    const int from = (handler->ShownIndex() + static_cast<int>(whole)) % count;
    const auto gradientOf = [&](int i) -> const BackgroundGradient* {
        const Background* b = handler->m_backgrounds[static_cast<std::size_t>(i)].get();
        return b ? b->getComponent<BackgroundGradient>() : nullptr;
    };
    const BackgroundGradient* a = gradientOf(from);
    const BackgroundGradient* b = gradientOf((from + 1) % count);
    if (!a || !b) return false;
    const float t = PW::Math::SmoothIn(position - whole);
    top = a->m_top + (b->m_top - a->m_top) * t;
    bottom = a->m_bottom + (b->m_bottom - a->m_bottom) * t;
    return true;
}

void SkyClimb::update() {
    const TheStack* stack = TheStack::instance.get();
    if (!stack || m_fScorePerSky <= 0) return;
    const float target = static_cast<float>(stack->Score()) / m_fScorePerSky;
    // The cap at 1 keeps a long frame from overshooting the target.
    const float step = std::min(1.0f, m_fFollowRate * engine::Time::deltaTime());
    m_fPosition += (target - m_fPosition) * step;
    // Easing alone only creeps closer; snapping makes the position settle, so the equality test
    // below can stop the repainting.
    if (std::abs(target - m_fPosition) < 0.001f) m_fPosition = target;
    if (m_fPosition == m_fPainted) return;
    engine::Rgba top, bottom;
    // m_fPainted stays unchanged on failure, so the next update tries again.
    if (!SkyAt(m_fPosition, top, bottom)) return;
    BackgroundGradient::Paint(*node()->world(), top, bottom);
    m_fPainted = m_fPosition;
}
