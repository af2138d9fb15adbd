// GameStateDigest: FNV-1a over the game state that replays check.
#include "GameStateDigest.h"

#include <cstring>
#include <string_view>
#include <typeinfo>

#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "game/TheStack.h"
#include "services/ads/PWAdsHandler.h"
#include "ui/UIHandler.h"
#include "ui/UIPage.h"

namespace {

class Fnv {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            m_hash ^= p[i];
            m_hash *= 0x100000001b3ull;
        }
    }
    template <class T> void add(const T& value) { bytes(&value, sizeof value); }
    // Counts are folded as 64 bits whatever the width of size_t (4 bytes in the browser's
    // WebAssembly, 8 on the desktop): a session recorded in the page must digest as on the server.
    void addCount(std::size_t count) { add(static_cast<std::uint64_t>(count)); }
    void add(std::string_view text) {
        addCount(text.size());
        bytes(text.data(), text.size());
    }
    void add(const engine::Vec3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ull;
};

void addStack(Fnv& h, const TheStack& stack) {
    h.add(stack.m_nScoreCount);
    h.add(stack.m_nCombo);
    h.add(stack.m_nStackIndex);
    h.add(stack.m_vStackBounds.x);
    h.add(stack.m_vStackBounds.y);
    h.add(stack.m_fTileTransform);
    h.add(stack.m_fGameSpeed);
    h.add(stack.m_bIsMovingOnX);
    h.add(stack.m_bStarted);
    h.add(stack.m_bDead);
    h.add(stack.m_recusePrice);
    h.add(stack.m_nCoinsInFlight);
    h.add(stack.m_vLastTilePosition);
    if (const engine::SceneNode* tile = stack.MovingTile()) h.add(tile->localPosition());
}

} // namespace

std::uint64_t GameStateDigest::of(engine::World& world) {
    Fnv h;
    h.add(engine::Time::frameCount());
    h.add(engine::Random::stateDigest());
    h.add(std::string_view(world.activeScene().name()));
    const UIHandler* ui = UIHandler::InstanceT();
    const UIPage* page = ui ? ui->GetCurrMenu() : nullptr;
    h.add(std::string_view(page ? typeid(*page).name() : ""));
    const TheStack* stack = TheStack::instance.get();
    if (stack) addStack(h, *stack);
    // The balance on the counter (coins are stored when paid, and shown as their images land):
    // the same figure whatever the moment of storing, so recorded sessions still play as recorded.
    h.add(PlayerPrefs::GetInt(PrefKeys::COINS, 0) - (stack ? stack->m_nCoinsInFlight : 0));
    h.add(PlayerPrefs::GetInt(PrefKeys::TOP_SCORE, 0));
    h.add(TheStack::RunsEnded());
    h.add(PWAdsHandler::InterstitialsShown());
    h.add(PWAdsHandler::RewardedVideosShown());
    const auto& roots = world.activeScene().roots();
    h.addCount(roots.size());
    for (const auto& root : roots) {
        h.add(root->activeSelf());
        h.add(root->localPosition());
    }
    h.addCount(world.persistentScene().rootCount());
    return h.value();
}
