// AutoPlayer: idle, play and after-run phases over the live controller.
#include "autoplay/AutoPlayer.h"

#include <cmath>

#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/TypeName.h"
#include "game/TheStack.h"
#include "presentation/Hud.h"
#include "ui/UIHandler.h"
#include "ui/UIMainButton.h"
#include "ui/UIPage.h"
#include "ui/pages/UIAdPage.h"

using engine::Vec2;

const char* AutoPlayer::ReplayButtonFor(std::string_view pageClass) {
    for (const ReplayButton& entry : REPLAY_BUTTONS)
        if (pageClass == entry.page) return entry.button;
    return nullptr;
}

AutoPlayer::AutoPlayer(float maxError, std::uint64_t seed)
    : m_fMaxError(maxError), m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

float AutoPlayer::Random01() {
    // SplitMix64: small, fast and the same on every platform.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void AutoPlayer::lateUpdate() {
    if (m_nCooldown > 0) {
        --m_nCooldown;
        return;
    }
    TheStack* stack = TheStack::instance.get();
    if (!stack) return;
    if (stack->m_bDead) {
        AfterRun(*stack);
        return;
    }
    m_nDeadFrames = 0;
    if (!stack->m_bStarted)
        StartRun(*stack);
    else
        Play(*stack);
}

void AutoPlayer::StartRun(TheStack&) {
    if (++m_nIdleFrames < m_nStartDelayFrames) return;
    m_nIdleFrames = 0;
    Tap();
    m_nCooldown = 5; // let the start land before looking again
}

void AutoPlayer::AfterRun(TheStack& stack) {
    m_nIdleFrames = 0;
    // An ad over the page is watched to its end (the ad closer taps it away); nothing is stuck.
    if (const UIAdPage* ad = UIAdPage::instance.get(); ad && ad->presenting()) {
        m_nDeadFrames = 0;
        m_nPageShownFrames = 0;
        return;
    }
    ++m_nDeadFrames;
    const UIHandler* ui = UIHandler::InstanceT();
    const UIPage* page = ui ? ui->GetCurrMenu() : nullptr;
    const char* buttonName = page ? ReplayButtonFor(engine::typeNameOf(typeid(*page))) : nullptr;
    const bool fallback =
        buttonName ? m_nDeadFrames >= STUCK_FALLBACK_FRAMES : m_nDeadFrames >= REPLAY_FALLBACK_FRAMES;
    if (fallback) {
        ++m_nReplays;
        m_nDeadFrames = 0;
        m_nCooldown = 30;
        stack.OnButtonClick(GAME_SCENE);
        return;
    }
    // Like a player, wait for the page to be there before pressing its button.
    if (!buttonName || !page->IsEnabled() || page->TransitionFactor() < 0.9f) {
        m_nPageShownFrames = 0;
        return;
    }
    if (++m_nPageShownFrames < READ_PAGE_FRAMES) return;
    engine::SceneNode* button = UIMainButton::FindButton(*page->node(), buttonName);
    if (!button) return;
    // Overlay canvases live in screen pixels: the button's position is where to tap.
    TapAt(Vec2(button->position()));
    m_nPageShownFrames = 0;
    ++m_nReplays;
    m_nCooldown = 30; // a replay takes a fade and a load; look again after that
}

void AutoPlayer::Play(TheStack& stack) {
    engine::SceneNode* tile = stack.MovingTile();
    if (!tile) return;
    if (tile != m_tile.get() || stack.m_nScoreCount != m_nLevel) {
        m_tile = tile;
        m_nLevel = stack.m_nScoreCount;
        m_fFraction = Random01() * m_fMaxError;
        m_fPreviousOffset = -1;
    }

    const int axis = stack.m_bIsMovingOnX ? 0 : 2;
    const float below = stack.m_vLastTilePosition[axis];
    const float width = stack.m_bIsMovingOnX ? stack.m_vStackBounds.x : stack.m_vStackBounds.y;
    const float offset = std::abs(tile->localPosition()[axis] - below);
    // Where the tile will be after the next frame's swing (the speed is settled for that frame).
    const float nextPhase =
        stack.m_fTileTransform + engine::Time::deltaTime() * stack.m_fTileSpeed * (stack.m_fGameSpeed + 1.0f);
    const float nextOffset = std::abs(std::sin(nextPhase) * stack.BOUNDS_SIZE - below);

    const bool withinChoice = offset <= m_fFraction * width;
    bool closestOfPass = m_fPreviousOffset >= 0 && offset < m_fPreviousOffset && offset <= nextOffset;
    if (closestOfPass && m_bWaitForPerfect && offset > stack.ERROR_MARGIN && !TowerInDanger(stack, *tile))
        closestOfPass = false;
    m_fPreviousOffset = offset;
    if (withinChoice || closestOfPass) {
        Tap();
        m_fPreviousOffset = -1;
    }
}

bool AutoPlayer::TowerInDanger(const TheStack& stack, const engine::SceneNode& tile) {
    const engine::SceneNode* line = stack.m_pBehideLimit.get();
    return line && tile.position().y - line->position().y < 3.0f * stack.m_fStackHeigh;
}

void AutoPlayer::Tap() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Lower middle of the screen first: where a thumb rests, away from the HUD's corners.
    const Vec2 candidates[] = {
        {0.5f * w, 0.3f * h}, {0.5f * w, 0.55f * h}, {0.3f * w, 0.45f * h}, {0.7f * w, 0.45f * h}};
    const Hud* hud = Hud::instance.get();
    Vec2 point = candidates[0];
    for (const Vec2& c : candidates) {
        if (!hud || !hud->IsInClickZone(engine::Vec3(c, 0.0f))) {
            point = c;
            break;
        }
    }
    TapAt(point);
}

void AutoPlayer::TapAt(Vec2 point) {
    engine::Input::injectTap(point);
    ++m_nTaps;
}
