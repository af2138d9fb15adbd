// Reward coins: a payment is stored when it is paid; its images burst out and fly to the icon,
// and the counter counts up as they land. Leaving (or quitting) mid-flight loses nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "engine/prefs/NotifyingPreferenceStore.h"
#include "engine/ui/UiText.h"
#include "game/CoinReward.h"
#include "game/GameTestSupport.h"
#include "support/WithNumber.h"

namespace {

using engine::SceneNode;
using engine::Vec3;
using game_test::TowerWorld;

/// The tower world plus the HUD's coin parts: the icon in its group, the group in the layer that
/// receives the flying coins, a counter and an inactive coin template.
struct CoinWorld : TowerWorld {
    SceneNode* layer = nullptr;
    SceneNode* icon = nullptr;
    engine::UiText* counter = nullptr;

    CoinWorld() {
        world.registerScene("Elsewhere", [](engine::World&, engine::Scene&) {});
        layer = world.createNode("HudLayer");
        SceneNode* group = world.createNode("CoinGroup", layer);
        icon = world.createNode("CoinIcon", group);
        icon->setLocalPosition({300, 600, 0});
        counter = world.createNode("CoinText", group)->addComponent<engine::UiText>();
        SceneNode* coin = world.createNode("RewardCoin", layer);
        stack->m_rewardCoinPrefab = coin->addComponent<CoinReward>();
        coin->setActive(false);
        stack->m_coin = icon;
        stack->m_coinText = counter;
    }
    int stored() const { return prefs.getInt(PrefKeys::COINS, 0); }
    /// The balance on the counter.
    int shown() const {
        const std::string text = counter->text();
        return text.size() > 1 ? std::stoi(text.substr(1)) : -1;
    }
    std::size_t flying() const { return stack->m_coinList.size(); }
};

TEST(CoinFlight, APaymentIsStoredAtOnceAndTheCounterCountsUpAsItsCoinsLand) {
    CoinWorld t;
    t.prefs.setInt(PrefKeys::COINS, 10);
    t.stack->ShowStoredCoins();
    t.stack->GiveCoins({-40, 20, 0}, 4);
    EXPECT_EQ(t.stored(), 14) << "stored when paid: a kill now loses nothing";
    EXPECT_EQ(t.shown(), 10) << "the counter waits for the coins";
    ASSERT_EQ(t.flying(), 4u);
    EXPECT_EQ(t.stack->m_coinList.back()->StateTimer(), 0.0f) << "the last-made coin starts at once";
    for (const auto& coin : t.stack->m_coinList) {
        EXPECT_EQ(coin->node()->parent(), t.layer) << "coins fly in the layer above the icon's group";
        EXPECT_EQ(coin->Value(), 1);
        EXPECT_GE(coin->StateTimer(), -0.5f);
        EXPECT_LE(coin->StateTimer(), 0.0f);
    }

    int frames = 0, firstLanding = -1;
    bool popped = false;
    while (t.flying() > 0 && frames < 600) {
        const std::size_t before = t.flying();
        const int shownBefore = t.shown();
        t.app.tick();
        ++frames;
        const int landed = static_cast<int>(before - t.flying());
        SCOPED_TRACE(frames);
        ASSERT_EQ(t.shown() - shownBefore, landed) << "each landing counts its one coin, nothing else";
        ASSERT_EQ(t.stored(), 14) << "nothing more is stored as they land";
        if (landed > 0) {
            if (firstLanding < 0) firstLanding = frames;
            EXPECT_EQ(t.counter->text(), test::withNumber("x", 14 - static_cast<int>(t.flying())));
            popped = popped || t.icon->localScale().x > 1.4f;
        }
    }
    EXPECT_EQ(t.stored(), 14);
    EXPECT_EQ(t.sounds->coins, 4) << "a sound per landing";
    EXPECT_GT(firstLanding, 45) << "nothing lands during the 0.75 s burst";
    EXPECT_LT(frames, 150) << "burst, back-off and flight take well under three seconds";
    EXPECT_TRUE(popped) << "the icon pops as a coin lands";
    EXPECT_EQ(t.stack->m_nCoinsInFlight, 0);
    t.app.run(90);
    EXPECT_NEAR(t.icon->localScale().x, 1.0f, 1e-3f) << "and relaxes back";
    EXPECT_TRUE(t.world.findObjectsOfType<CoinReward>().size() == 0u) << "landed coins are put away";
}

// One write per payment, whatever the number of images: the landings only move the counter.
TEST(CoinFlight, APaymentIsOneWriteToTheStore) {
    CoinWorld t;
    int writes = 0;
    engine::NotifyingPreferenceStore counting(std::make_unique<engine::MemoryPreferenceStore>(),
                                              [&] { ++writes; });
    PlayerPrefs::Install(&counting);
    t.stack->GiveCoins({0, 0, 0}, 30);
    EXPECT_EQ(writes, 1);
    for (int frames = 0; t.flying() > 0 && frames < 600; ++frames)
        t.app.tick();
    EXPECT_EQ(writes, 1) << "no write per landed image";
    EXPECT_EQ(counting.getInt(PrefKeys::COINS, 0), 30);
    PlayerPrefs::Install(&t.prefs);
}

TEST(CoinFlight, LandedCoinsAreReusedByTheNextPaymentAndStillCountOnce) {
    CoinWorld t;
    auto flyAll = [&t] {
        for (int frames = 0; t.flying() > 0 && frames < 600; ++frames)
            t.app.tick();
    };
    t.stack->GiveCoins({0, 0, 0}, 5);
    flyAll();
    // The group, the template and the five landed coins, which stay in the layer: 7 children. The
    // payment of 3 keeps it at 7, and the payment of 7 brings it to 9.
    const std::size_t nodesAfterFirst = t.layer->childCount();
    t.stack->GiveCoins({10, 10, 0}, 3);
    EXPECT_EQ(t.layer->childCount(), nodesAfterFirst) << "three of the five landed coins fly again";
    for (const auto& coin : t.stack->m_coinList) {
        // A flag left over from the earlier flight would make the coin skip its burst.
        EXPECT_FALSE(coin->m_bStarted) << "a reused coin bursts out first, like a new one";
        EXPECT_LE(coin->StateTimer(), 0.0f);
    }
    flyAll();
    t.stack->GiveCoins({0, 0, 0}, 7);
    EXPECT_EQ(t.layer->childCount(), nodesAfterFirst + 2)
        << "only the two coins beyond the kept five are new";
    flyAll();
    // 5 + 3 + 7: a coin that flew more than once is credited once for each payment.
    EXPECT_EQ(t.stored(), 15);
    EXPECT_EQ(t.stack->m_nCoinsInFlight, 0);
}

TEST(CoinFlight, CoinsWaitHiddenThenBurstOutGrowingFromNothing) {
    CoinWorld t;
    t.stack->GiveCoins({0, 0, 0}, 3);
    ASSERT_EQ(t.stack->m_coinList.size(), 3u);
    // The back of the list is the last-made coin, whose timer is 0, so it appears on the first
    // tick.
    CoinReward* first = t.stack->m_coinList.back().get();
    // 0.3 s is 18 frames, so this coin is certain to be hidden after one tick, whatever delay it
    // was given.
    t.stack->m_coinList.front()->StateTimer(-0.3f); // make sure one waits
    CoinReward* waiting = t.stack->m_coinList.front().get();
    t.app.tick();
    EXPECT_FALSE(waiting->node()->activeSelf()) << "waiting to appear";
    EXPECT_TRUE(first->node()->activeSelf());
    EXPECT_LT(first->node()->localScale().x, 0.5f) << "small at the start of its burst";
    t.app.run(20);
    EXPECT_NEAR(first->node()->localScale().x, 1.75f, 0.2f) << "1.75 times the icon at the burst's end";
    // Measured from the coin's own start; the bounds are wide because only the rough length of the
    // burst matters.
    const Vec3 burst = first->node()->position() - first->m_vStartPos;
    EXPECT_GT(glm::length(burst), 40.0f);
    EXPECT_LT(glm::length(burst), 110.0f);
}

TEST(CoinFlight, NothingForAnEmptyPaymentAndAtOnceWithoutTheHudsCoins) {
    CoinWorld t;
    // Amounts of 0 and below must neither launch a coin nor lower the balance.
    t.stack->GiveCoins({0, 0, 0}, 0);
    t.stack->GiveCoins({0, 0, 0}, -3);
    EXPECT_EQ(t.flying(), 0u);
    EXPECT_EQ(t.stored(), 0);

    TowerWorld bare; // no icon, no template: nothing can fly, the coins are paid straight away
    bare.stack->GiveCoins({0, 0, 0}, 3);
    EXPECT_EQ(bare.prefs.getInt(PrefKeys::COINS, 0), 3);
}

// A long combo's payment (the 300th perfect drop pays 301) flies as a bounded number of images that
// share the coins; all are stored at once, and the counter reaches the balance as the last lands.
TEST(CoinFlight, ALargePaymentFliesAsFewerImagesCarryingEveryCoin) {
    CoinWorld t;
    t.prefs.setInt(PrefKeys::COINS, 5);
    t.stack->GiveCoins({0, 0, 0}, 301);
    ASSERT_EQ(t.flying(), static_cast<std::size_t>(TheStack::MAX_COIN_IMAGES_PER_PAYMENT));
    int carried = 0, fewest = 1 << 30, most = 0;
    for (const auto& coin : t.stack->m_coinList) {
        carried += coin->Value();
        fewest = std::min(fewest, coin->Value());
        most = std::max(most, coin->Value());
    }
    EXPECT_EQ(carried, 301);
    EXPECT_LE(most - fewest, 1) << "the coins are shared evenly";
    EXPECT_EQ(t.stack->m_nCoinsInFlight, 301);
    EXPECT_EQ(t.stored(), 306);
    int frames = 0;
    while (t.flying() > 0 && frames < 1200) {
        const int before = t.shown();
        t.app.tick();
        ++frames;
        EXPECT_GE(t.shown(), before);
    }
    EXPECT_EQ(t.shown(), 306);
    EXPECT_EQ(t.stored(), 306);
    EXPECT_EQ(t.stack->m_nCoinsInFlight, 0);

    t.stack->GiveCoins({0, 0, 0}, 301);
    t.app.run(3);
    t.worldPtr.reset(); // the game quits with them all in the air
    EXPECT_EQ(t.prefs.getInt(PrefKeys::COINS, 0), 607);
}

struct LeaveCase {
    const char* name;
    int framesBeforeLeaving; ///< some coins may have landed by then
    bool quit;               ///< the world goes (the game quits) instead of a scene load
    bool someLanded;         ///< the case has coins landed before leaving
};

class CoinsInFlightWhenLeaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(CoinsInFlightWhenLeaving, AreCreditedExactlyOnce) {
    const LeaveCase& c = GetParam();
    CoinWorld t;
    t.prefs.setInt(PrefKeys::COINS, 7);
    t.stack->ShowStoredCoins();
    t.stack->GiveCoins({0, 0, 0}, 6);
    EXPECT_EQ(t.stored(), 13) << "the store holds them right after the payment";
    t.app.run(c.framesBeforeLeaving);
    const int landed = t.shown() - 7;
    EXPECT_EQ(static_cast<int>(t.flying()), 6 - landed);
    EXPECT_EQ(landed > 0, c.someLanded);
    if (c.quit) {
        t.worldPtr.reset();
        EXPECT_EQ(t.prefs.getInt(PrefKeys::COINS, 0), 13);
        return;
    }
    t.stack->OnButtonClick("Elsewhere"); // the replay path: the scene is replaced
    t.app.tick();
    EXPECT_FALSE(TheStack::instance) << "the run's controller has gone";
    EXPECT_EQ(t.stored(), 13) << "every coin of the payment, once";
    t.app.run(200);
    EXPECT_EQ(t.stored(), 13) << "and not again";
}

// First landings come after frame 45: 2 and 30 frames leave all six flying, and 80 frames let some
// land.
INSTANTIATE_TEST_SUITE_P(Cases, CoinsInFlightWhenLeaving,
                         ::testing::Values(LeaveCase{"AllFlying", 2, false, false},
                                           LeaveCase{"SomeLanded", 80, false, true},
                                           LeaveCase{"GameQuits", 30, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
