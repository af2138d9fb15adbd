// TheStack: set-up, the per-frame update, spawning the next tile and swinging it.
#include "game/TheStack.h"

#include <algorithm>
#include <cmath>

#include "core/MusicHandler.h"
#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "core/UserStorage.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "game/HudLink.h"
#include "game/RunFlowLink.h"
#include "game/Stack.h"
#include "game/TapInput.h"
#include "services/ads/PWAdsHandler.h"
#include "ui/FadeOutScreen.h"
#include "util/Math.h"

using engine::SceneNode;
using engine::Vec3;

namespace {

// Builds the tile ring from the tower's children, then runs each frame in a fixed order: coins,
// fail line, tap, swing, holder. A tap has PlaceTile judge the tile where the last frame left it;
// on success the score goes up before SpawnTile, which takes the new tile's height from it.
// m_nStackIndex picks the tile these steps share, through MovingTile. The holder chases
// m_vDesiredPosition, which sinks with the game speed and drops a step when a spawn is too high.
void requestAds() {
    if (PWAdsHandler* ads = PWAdsHandler::Instance()) {
        ads->ShowBanner();
        ads->RequestInterstitial();
        ads->RequestRewaredVideo();
    }
}

} // namespace

TheStack::TheStack() = default;
TheStack::TheStack(const TheStack&) = default;
TheStack::~TheStack() = default;

void TheStack::awake() {
    instance = this;
    // Room for a long combo's payments in flight and landed: a run's frames then pay without allocating.
    m_coinList.reserve(kCoinRoom);
    m_coinPool.reserve(kCoinRoom);
    UserStorage::Instance();
    if (FadeOutScreen* fade = FadeOutScreen::Instance()) {
        fade->Reset(1.0f);
        fade->BeginFade(-1, 1.0f);
    }
    if (m_coin) m_coinOrgScaler = m_coin->localScale();
    m_recusePrice = FIRST_RECUSE_PRICE;
}

void TheStack::start() {
    requestAds();

    SceneNode* tower = node();
    const int count = static_cast<int>(tower->childCount());
    m_nStackIndex = count - 1;
    theStack.assign(static_cast<std::size_t>(count), nullptr);

    // Child i is painted as level count - 1 - i; W and the tile height come from the last child.
    m_nScoreCount = count - 1;
    float width = 1.0f;
    for (int i = 0; i < count; ++i) {
        SceneNode* tile = tower->child(static_cast<std::size_t>(i));
        theStack[static_cast<std::size_t>(i)] = tile;
        if (!tile->getComponent<Stack>()) tile->addComponent<Stack>();
        ColorMesh(tile->getComponent<engine::MeshFilter>());
        --m_nScoreCount;
        m_fStackHeigh = tile->localScale().y;
        width = tile->localScale().x;
    }

    m_nScoreCount = 0;
    FitTileWidth(width);
    STACK_MOVING_SPEED = width;

    // The tower starts one ring height low and rises into view during the first frames.
    if (m_pHolder) {
        m_vDesiredPosition = m_vOrgPosition = m_pHolder->localPosition();
        m_pHolder->setPosition(m_vOrgPosition + Vec3(0, -(static_cast<float>(count) * m_fStackHeigh), 0));
    }

    if (RunFlowLink* flow = m_pRunFlow.get()) flow->RunReady();
    if (MusicHandler* music = MusicHandler::instance) music->Play(MusicHandler::INGAME, true);
    m_coins = PlayerPrefs::GetCount(PrefKeys::COINS);
    ShowCoins(m_coins);
    if (const UserStorage* storage = UserStorage::Instance())
        m_nBestAtStart = storage->GetLeaderboard(UserStorage::TOP_SCORE);

    requestAds();
}

void TheStack::update() {
    UpdateCoin();
    if (m_bDead) return;
    const float dt = engine::Time::deltaTime();
    m_fTimer += dt;

    if (m_bStarted && m_fTimer > 1.0f) {
        SceneNode* tile = MovingTile();
        if (tile && m_pBehideLimit && tile->position().y < m_pBehideLimit->position().y) {
            Lose();
            return;
        }
    }

    const TapInput::Tap tap = TapInput::ThisFrame();
    if (tap.happened && m_bStarted) {
        const HudLink* hud = HudLink::instance.get();
        if (tap.hasPosition && hud && hud->IsInClickZone(Vec3(tap.position, 0.0f))) {
            // A tap on the button is the button's, never a drop. At full width the button is
            // greyed (there is nothing to gain) and the tap does nothing at all.
            if (RecuseWouldWiden()) BuyRecuse();
        } else if (PlaceTile()) {
            ++m_nScoreCount;
            SpawnTile();
        } else {
            Lose();
        }
    }

    MoveTile();

    if (SceneNode* holder = m_pHolder.get()) {
        const Vec3 at = holder->localPosition();
        holder->setLocalPosition(
            at + PW::Math::StepToDesiredVector3(at, m_vDesiredPosition, STACK_MOVING_SPEED) * 0.1f);
        holder->setEulerAngles(holder->eulerAngles() + Vec3(0, dt * 31.25f, 0));
    }
    m_vDesiredPosition.y += 2.0f * (m_fGameSpeed * -0.75f * dt * m_fStackHeigh);
    m_fGameSpeed = GameSpeedAt(m_nScoreCount);
}

SceneNode* TheStack::MovingTile() const {
    // A tower without children leaves the index at -1, which ends here as null.
    if (m_nStackIndex < 0 || m_nStackIndex >= static_cast<int>(theStack.size())) return nullptr;
    return theStack[static_cast<std::size_t>(m_nStackIndex)].get();
}

void TheStack::SpawnTile() {
    if (SceneNode* placed = MovingTile()) m_vLastTilePosition = placed->localPosition();
    // The ring runs from the last child down to child 0, so the oldest placed tile is reused.
    m_nStackIndex -= 1;
    if (m_nStackIndex < 0) m_nStackIndex = static_cast<int>(theStack.size()) - 1;

    SceneNode* tile = MovingTile();
    if (!tile) return;
    tile->setLocalPosition({0, LevelY(), 0});
    tile->setLocalScale(StackScale());
    ColorMesh(tile->getComponent<engine::MeshFilter>());
    if (m_pAboveLimit && tile->position().y > m_pAboveLimit->position().y)
        m_vDesiredPosition += Vec3(0, -m_fStackHeigh, 0);
}

void TheStack::MoveTile() {
    if (m_bDead) return;
    m_fTileTransform += engine::Time::deltaTime() * m_fTileSpeed * (m_fGameSpeed + 1.0f);
    SceneNode* tile = MovingTile();
    if (!tile) return;
    const float swing = std::sin(m_fTileTransform) * BOUNDS_SIZE;
    const float y = LevelY();
    tile->setLocalPosition(m_bIsMovingOnX ? Vec3(swing, y, m_fSecondaryPosition)
                                          : Vec3(m_fSecondaryPosition, y, swing));
}
