// The coin balance at the edges of its range: it stops at the top, and a negative one counts as 0.
#include <gtest/gtest.h>

#include <limits>

#include "core/PrefKeys.h"
#include "engine/ui/UiText.h"
#include "game/CoinReward.h"
#include "game/GameTestSupport.h"
#include "support/WithNumber.h"

namespace {

using engine::SceneNode;
using game_test::TowerWorld;

constexpr int kMax = std::numeric_limits<int>::max();

/// The tower world with the HUD's coin icon and counter, so that payments fly and land.
struct CoinHud : TowerWorld {
    engine::UiText* counter = nullptr;
    CoinHud() {
        SceneNode* layer = world.createNode("HudLayer");
        SceneNode* group = world.createNode("CoinGroup", layer);
        SceneNode* icon = world.createNode("CoinIcon", group);
        counter = world.createNode("CoinText", group)->addComponent<engine::UiText>();
        SceneNode* coin = world.createNode("RewardCoin", layer);
        stack->m_rewardCoinPrefab = coin->addComponent<CoinReward>();
        coin->setActive(false);
        stack->m_coin = icon;
        stack->m_coinText = counter;
    }
    int stored() const { return prefs.getInt(PrefKeys::COINS, 0); }
    void landAll() {
        for (int frame = 0; frame < 1200 && !stack->m_coinList.empty(); ++frame)
            app.tick();
    }
};

struct BalanceCase {
    const char* name;
    int stored;
    int paid;
    bool leaveBeforeLanding; ///< the game quits with the coins still flying
    int expected;
    bool warned; ///< the player hears that the stored balance was unusable
};

class CoinBalance : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(CoinBalance, APaymentLandsWithinTheRange) {
    const BalanceCase& c = GetParam();
    CoinHud t;
    t.prefs.setInt(PrefKeys::COINS, c.stored);
    t.stack->GiveCoins({0, 0, 0}, c.paid);
    if (c.leaveBeforeLanding) {
        t.app.run(2);
        t.worldPtr.reset();
        EXPECT_EQ(t.stored(), c.expected);
    } else {
        t.landAll();
        EXPECT_EQ(t.stored(), c.expected);
        EXPECT_EQ(t.counter->text(), test::withNumber("x", c.expected));
    }
    EXPECT_EQ(t.log.playerHeard(engine::LogLevel::Warning, "is negative"), c.warned);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoinBalance,
    ::testing::Values(BalanceCase{"StopsAtTheTop", kMax - 2, 5, false, kMax, false},
                      BalanceCase{"StaysAtTheTop", kMax, 3, false, kMax, false},
                      BalanceCase{"InFlightOnQuitStopsAtTheTop", kMax - 1, 6, true, kMax, false},
                      BalanceCase{"ANegativeBalanceCountsAsNone", -40, 3, false, 3, true},
                      BalanceCase{"ANegativeBalanceOnQuit", -40, 3, true, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the HUD's coins a payment is credited at once: the same limit holds there.
TEST(CoinBalanceAtOnce, StopsAtTheTop) {
    TowerWorld bare;
    bare.prefs.setInt(PrefKeys::COINS, kMax - 1);
    bare.stack->GiveCoins({0, 0, 0}, 10);
    EXPECT_EQ(bare.prefs.getInt(PrefKeys::COINS, 0), kMax);
}

} // namespace
