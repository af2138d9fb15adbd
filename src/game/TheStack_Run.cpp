// TheStack: coins, the paid size gain and the end of a run.
#include "game/TheStack.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/HapticFeedback.h"
#include "core/MusicHandler.h"
#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "core/SoundManager.h"
#include "core/UserStorage.h"
#include "engine/math/Saturating.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UiText.h"
#include "game/CoinReward.h"
#include "game/RunFlowLink.h"
#include "ui/TextPopupLink.h"
#include "util/Math.h"

using engine::SceneNode;
using engine::Vec3;

namespace {

void showText(const char* text) {
    if (TextPopupLink* popup = TextPopupLink::instance.get()) popup->ShowText(text, false);
}

void dropTile(SceneNode* tile) {
    if (tile && !tile->getComponent<engine::Rigidbody>()) tile->addComponent<engine::Rigidbody>();
}

/// A coin bursts out for this long before it turns to the icon.
constexpr float kBurstSeconds = 0.75f;
/// The flight to the icon runs on a clock this many times slower than real time.
constexpr float kFlightClockDivisor = 2.5f;

} // namespace

void TheStack::ShowCoins(int coins) {
    m_coins = coins;
    engine::UiText* text = m_coinText.get();
    if (!text) return;
    // Appending (rather than "x" + string) also keeps GCC 12's false -Wrestrict report away.
    std::string label = "x";
    label += std::to_string(coins);
    text->setText(label);
}

void TheStack::ShowStoredCoins() {
    ShowCoins(PlayerPrefs::GetCount(PrefKeys::COINS));
}

void TheStack::CreditCoins(int value) {
    // A balance at the top of the range stays there: it never wraps round to a debt.
    const int coins = engine::saturatingAdd(PlayerPrefs::GetCount(PrefKeys::COINS), value);
    PlayerPrefs::SetInt(PrefKeys::COINS, coins);
}

int TheStack::ShownCoins() const {
    return PlayerPrefs::GetCount(PrefKeys::COINS) - m_nCoinsInFlight;
}

CoinReward* TheStack::TakeCoin(CoinReward& prefab, SceneNode& layer) {
    // Landed coins are reused, so a steady run of payments stops creating nodes.
    while (!m_coinPool.empty()) {
        CoinReward* coin = m_coinPool.back().get();
        m_coinPool.pop_back();
        if (coin && coin->node()->parent() == &layer) return coin;
    }
    SceneNode* clone = world()->instantiate(*prefab.node(), &layer);
    return clone ? clone->getComponent<CoinReward>() : nullptr;
}

void TheStack::GiveCoins(const Vec3& position, int n) {
    if (n <= 0) return;
    SceneNode* icon = m_coin.get();
    CoinReward* prefab = m_rewardCoinPrefab.get();
    SceneNode* layer = icon && icon->parent() ? icon->parent()->parent() : nullptr;
    // The whole payment is stored now, in one write: a game killed while its coins fly keeps them.
    // The images only carry the counter up to the stored balance as they land.
    const int before = PlayerPrefs::GetCount(PrefKeys::COINS);
    CreditCoins(n);
    const int paid = PlayerPrefs::GetCount(PrefKeys::COINS) - before; // less only at the top of the range
    if (!prefab || !layer) {
        ShowCoins(ShownCoins()); // a scene without the HUD's coins has nothing to fly
        return;
    }
    // A large payment (a long combo, a video reward) flies as a bounded number of images, each
    // worth its share; the whole payment still counts, image by image, as they land.
    const int images = std::min(n, MAX_COIN_IMAGES_PER_PAYMENT);
    int shown = 0; // of this payment, carried by images so far
    for (int i = images - 1; i >= 0; --i) {
        const int value = n / images + (i < n % images ? 1 : 0);
        CoinReward* coin = TakeCoin(*prefab, *layer);
        if (!coin) continue; // no image to carry them: they show with the next coin that lands
        coin->SpawnCoin(position, value);
        // The coins of one payment appear over up to half a second, the last-made one at once.
        const float r = engine::Random::range(0.0f, 0.5f);
        coin->StateTimer(-(static_cast<float>(i) / static_cast<float>(images)) * r);
        m_coinList.emplace_back(coin);
        // Only what was stored is carried: at the top of the range the rest was never paid.
        const int carried = std::min(coin->Value(), paid - shown);
        shown += carried;
        m_nCoinsInFlight = engine::saturatingAdd(m_nCoinsInFlight, carried);
    }
}

void TheStack::UpdateCoin() {
    SceneNode* icon = m_coin.get();
    if (icon) {
        const Vec3 step = PW::Math::StepToDesiredVector3(icon->localScale(), m_coinOrgScaler, 1.0f);
        if (step != Vec3(0)) icon->setLocalScale(icon->localScale() + step * 0.1f);
    }
    if (m_coinList.empty()) return;
    Vec3 target = icon ? icon->position() : Vec3(0);
    const float dt = engine::Time::deltaTime();
    const float coinScale = m_coinOrgScaler.x * 1.75f;

    // Back to front, so landed coins can be taken out as we go.
    for (std::size_t k = m_coinList.size(); k-- > 0;) {
        CoinReward* coin = m_coinList[k].get();
        if (!coin) {
            // Removed by someone else; its value stays in flight and is credited with the rest
            // when the controller goes.
            m_coinList.erase(m_coinList.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        SceneNode* n = coin->node();
        coin->StateTimer(coin->StateTimer() + dt);
        if (coin->StateTimer() < 0 && !coin->m_bStarted) {
            n->setActive(false);
            continue;
        }
        n->setActive(true);

        Vec3 pos(0);
        if (coin->m_bStarted) {
            const float f = PW::Math::MoveHandler(0, coin->m_vStartPos, target, pos, 1.0f,
                                                  coin->StateTimer() / kFlightClockDivisor);
            n->setLocalScale(Vec3(1) * (f * 0.5f + 0.5f) * coinScale);
            n->setEulerAngles(Vec3(0));
            if (f <= 0) {
                m_nCoinsInFlight = std::max(0, m_nCoinsInFlight - coin->Value());
                ShowCoins(ShownCoins());
                if (icon) icon->setLocalScale(m_coinOrgScaler * 1.5f);
                m_coinList.erase(m_coinList.begin() + static_cast<std::ptrdiff_t>(k));
                n->setActive(false);
                m_coinPool.emplace_back(coin);
                if (SoundManager* sounds = SoundManager::instance) sounds->Coin();
                continue;
            }
        } else {
            Vec3 burstTarget = coin->m_vStartPos + coin->m_vVel;
            const float f =
                PW::Math::MoveHandler(1, coin->m_vStartPos, burstTarget, pos, 1.0f, coin->StateTimer());
            n->setLocalScale(Vec3(1) * coinScale * f);
            if (coin->StateTimer() > kBurstSeconds) {
                coin->m_bStarted = true;
                coin->StateTimer(0);
                coin->m_vStartPos = pos;
            }
        }
        n->setPosition(pos);
    }
}

void TheStack::onDestroy() {
    // Every coin in flight was stored when it was paid: the images go, the coins stay.
    m_nCoinsInFlight = 0;
    m_coinList.clear();
}

SceneNode* TheStack::LastPlacedTile() const {
    if (theStack.empty()) return nullptr;
    const std::size_t ring = theStack.size();
    return theStack[(static_cast<std::size_t>(m_nStackIndex) + 1) % ring].get();
}

void TheStack::BuyRecuse() {
    // Coins still flying to the counter are stored but not yet the player's to spend.
    const int coins = ShownCoins();
    if (!CanPayRecuse(coins)) {
        showText("Not enough coins!!!");
        if (SoundManager* sounds = SoundManager::instance) sounds->Click();
        return;
    }
    SceneNode* top = LastPlacedTile();
    if (!top) return;
    const std::optional<Recuse> bought = RunRules::BuyRecuse(coins, top->localPosition(), top->localScale());
    if (!bought) return;
    top->setLocalPosition(bought->topPosition);
    top->setLocalScale(StackScale());
    if (SceneNode* moving = MovingTile()) moving->setLocalScale(StackScale());

    if (SoundManager* sounds = SoundManager::instance)
        sounds->PlaySound(SoundManager::EXTRASIZE, 1.0f, false);
    PlayerPrefs::SetInt(PrefKeys::COINS, PlayerPrefs::GetCount(PrefKeys::COINS) - bought->price);
    // The counter shows the new balance at once rather than waiting for the next coin to land.
    ShowCoins(coins - bought->price);
    showText("Gain Size");
}

void TheStack::MarkDead() {
    if (!m_bDead) s_runsEnded = s_runsEnded.get() + 1;
    m_bDead = true;
}

void TheStack::Lose() {
    if (m_bDead) return;
    dropTile(MovingTile());
    MarkDead();
    if (SoundManager* sounds = SoundManager::instance) sounds->GameOver();
    HapticFeedback::Miss();
    if (MusicHandler* music = MusicHandler::instance) music->StopMusic();

    UserStorage* storage = UserStorage::Instance();
    const int best = std::max(storage ? storage->GetLeaderboard(UserStorage::TOP_SCORE) : 0, m_nScoreCount);
    PlayerPrefs::SetInt(TOPSCORE, best);
    if (storage) storage->SubmitLeaderboard(UserStorage::TOP_SCORE, best);

    // Every so many runs, from the fifth launch on, the rate prompt takes the lose page's place.
    RunEnd end;
    if (storage) {
        storage->m_nRateRemainning -= 1;
        if (storage->m_nRateRemainning < 0 && !storage->m_bRated && storage->m_nRunApp >= 5) {
            end.askForRating = true;
            storage->m_nRateRemainning = 10;
        }
    }
    if (RunFlowLink* flow = m_pRunFlow.get()) flow->RunEnded(end);
}

void TheStack::EndGame() {
    if (m_bDead) return;
    if (PlayerPrefs::GetCount(TOPSCORE) < m_nScoreCount) PlayerPrefs::SetInt(TOPSCORE, m_nScoreCount);
    MarkDead();
    engine::Log::info("Lose");
    dropTile(MovingTile());
    if (RunFlowLink* flow = m_pRunFlow.get()) flow->RunEnded(RunEnd{.lost = false});
}

void TheStack::OnButtonClick(const std::string& sceneName) {
    world()->loadScene(sceneName);
}
