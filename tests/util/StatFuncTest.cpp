// StatFunc: weighted draws with fixed weights, the step and time ramps, invalid outcomes and the
// fallback to the last outcome, over a fixed seed.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/runtime/Random.h"
#include "util/StatFunc.h"

namespace {

using Chooser = PW::StatFunc<int>;

// Current time of the fake clock, shared by the tests in this file. It keeps its last value
// between them, so a test that depends on time sets it first.
std::int64_t g_now = 0;
std::int64_t fakeClock() {
    return g_now;
}

PW::StatResult<int> outcome(int value, float weight, float weightEnd = 1, float minTime = 0,
                            float maxTime = 0, int minTest = 0, int maxTest = 0) {
    PW::StatResult<int> r;
    r.Set(value, weight, weightEnd, minTime, maxTime, minTest, maxTest);
    return r;
}

// Installs the fake clock before any outcome is added, so that times recorded from then on come
// from g_now.
Chooser chooser(PW::STAT_TYPE type) {
    Chooser c;
    c.m_clock = &fakeClock;
    c.SetType(type);
    return c;
}

/// How often each value comes out of `draws` draws.
template <std::size_t N> std::array<int, N> tally(Chooser& c, int draws) {
    std::array<int, N> counts{};
    for (int i = 0; i < draws; ++i) {
        const PW::StatResult<int>* r = c.TestStat();
        // Null results and values outside the array are left uncounted, so the counts can add up
        // to less than the number of draws.
        if (r && r->m_value >= 0 && r->m_value < static_cast<int>(N))
            ++counts[static_cast<std::size_t>(r->m_value)];
    }
    return counts;
}

TEST(StatFunc, AnEmptyChooserGivesNone) {
    Chooser c = chooser(PW::STAT_NORMAL);
    EXPECT_EQ(c.TestStat(), nullptr);
    EXPECT_EQ(c.GetResult(0), nullptr);
}

TEST(StatFunc, FixedWeightsOfOneAndThreeGiveTheSecondThreeTimesInFour) {
    engine::Random::seed(42);
    Chooser c = chooser(PW::STAT_NORMAL);
    c.AddResult(outcome(0, 1));
    c.AddResult(outcome(1, 3));
    const auto counts = tally<2>(c, 8000);
    // The expected share is 3 / (1 + 3). Over 8000 draws the standard deviation is about 0.005, so
    // the tolerance leaves roughly four of them.
    EXPECT_NEAR(counts[1] / 8000.0, 0.75, 0.02);
}

TEST(StatFunc, AnInvalidOutcomeIsNeverChosenUnlessItIsTheLastFallback) {
    engine::Random::seed(7);
    Chooser c = chooser(PW::STAT_NORMAL);
    c.AddResult(outcome(0, 5));
    c.AddResult(outcome(1, 1));
    // The flag is set on the chooser's stored outcome through GetResult. If still valid, outcome 0
    // would win about 5 of 6 draws, which makes a count of 0 telling.
    c.GetResult(0)->m_bInvalidResult = true;
    EXPECT_EQ((tally<2>(c, 500)[0]), 0);
    EXPECT_EQ(c.m_sc[0], 0) << "an invalid outcome's count stays in a fixed-weight draw";

    Chooser last = chooser(PW::STAT_NORMAL);
    // Weight 0 rules out the first outcome and the flag below rules out the second, so the draw
    // has no candidate left.
    last.AddResult(outcome(0, 0));
    last.AddResult(outcome(1, 4));
    last.GetResult(1)->m_bInvalidResult = true;
    const PW::StatResult<int>* r = last.TestStat();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_value, 1) << "nothing could be chosen: the last outcome, invalid or not";
}

TEST(StatFunc, WithEveryWeightZeroEachDrawGivesTheLast) {
    engine::Random::seed(1);
    for (PW::STAT_TYPE type : {PW::STAT_NORMAL, PW::STAT_TEST}) {
        Chooser c = chooser(type);
        // The end weight is 0 as well; with the default of 1, the step ramp would lift the weight
        // above 0 within the 50 draws.
        c.AddResult(outcome(0, 0, 0, 0, 0, 5, 9));
        c.AddResult(outcome(1, 0, 0, 0, 0, 5, 9));
        c.AddResult(outcome(2, 0, 0, 0, 0, 5, 9));
        EXPECT_EQ((tally<3>(c, 50)[2]), 50) << "type " << type;
    }
}

/// Share of `trials` single draws that choose outcome 0 when, before each, `setUp` puts the
/// chooser's counts and times in place.
template <class SetUp> double shareOfFirst(Chooser& c, int trials, SetUp setUp) {
    int first = 0;
    for (int i = 0; i < trials; ++i) {
        // Runs before each draw, because drawing itself changes the counts and times that the
        // trial depends on.
        setUp();
        // The result is used without a null check, so the chooser must hold at least one outcome.
        first += c.TestStat()->m_value == 0 ? 1 : 0;
    }
    return static_cast<double>(first) / trials;
}

TEST(StatFunc, TheStepRampBringsAChosenOutcomeBackOverFourDraws) {
    // Outcome 0 ramps from weight 0 to 1 over draws 0 to 4 since it was chosen; outcome 1 weighs 1
    // throughout (its own ramp starts far later). Outcome 0 then wins w / (w + 1) of the draws.
    engine::Random::seed(5);
    Chooser c = chooser(PW::STAT_TEST);
    c.AddResult(outcome(0, 0, 1, 0, 0, 0, 4));
    c.AddResult(outcome(1, 1, 1, 0, 0, 100, 200));
    // Puts outcome 0 at n draws since it was last chosen. Its weight is then n / 4, held at 1 from
    // n = 4 on: n = 1 gives 0.25 and a share of 0.25 / 1.25 = 0.2.
    auto drawsSinceChosen = [&](int n) {
        return shareOfFirst(c, 4000, [&] {
            c.m_sc[0] = n;
            c.m_sc[1] = 0;
        });
    };
    EXPECT_EQ(drawsSinceChosen(0), 0.0) << "just chosen: weight 0 on the next draw";
    EXPECT_NEAR(drawsSinceChosen(1), 0.25 / 1.25, 0.02) << "weight 0.25 one draw later";
    EXPECT_NEAR(drawsSinceChosen(4), 0.5, 0.02) << "weight 1 from the fifth draw on";
    EXPECT_NEAR(drawsSinceChosen(9), 0.5, 0.02);
}

struct StepRampCase {
    const char* name;
    PW::STAT_TYPE type;
    float weight, weightEnd;
    int drawsSinceChosen;
    float expected; ///< the weight outcome 0 is drawn with
};

void PrintTo(const StepRampCase& c, std::ostream* os) {
    *os << c.name;
}

class StepRamp : public ::testing::TestWithParam<StepRampCase> {};

/// Outcome 0's step ramp runs over draws 0 to 4 since it was chosen; for the combined type its
/// time ramp is already over (its weight there is the end weight). The step ramp keeps the larger
/// of its curve and that weight when it rises, the smaller when it falls. Outcome 1 weighs 1.
TEST_P(StepRamp, KeepsTheWeightOnTheSideItRampsTowards) {
    const StepRampCase& c = GetParam();
    engine::Random::seed(17);
    g_now = 1'000'000'000;
    Chooser chooser0 = chooser(c.type);
    chooser0.AddResult(outcome(0, c.weight, c.weightEnd, 0, 1, 0, 4));
    chooser0.AddResult(outcome(1, 1, 1, 1e9f, 2e9f, 100, 200));
    const double share = shareOfFirst(chooser0, 4000, [&] {
        chooser0.m_sc[0] = c.drawsSinceChosen;
        chooser0.m_sc[1] = 0;
        chooser0.m_ts[0] = g_now - 100'000'000; // ten seconds: the time ramp is over
        chooser0.m_ts[1] = g_now;
    });
    EXPECT_NEAR(share, c.expected / (c.expected + 1.0), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Table, StepRamp,
                         ::testing::Values(StepRampCase{"RisingHalfWay", PW::STAT_TEST, 0, 1, 2, 0.5f},
                                           StepRampCase{"FallingHalfWay", PW::STAT_TEST, 1, 0, 2, 0.5f},
                                           StepRampCase{"FallingQuarterWay", PW::STAT_TEST, 1, 0, 1, 0.75f},
                                           StepRampCase{"FallingAtItsEnd", PW::STAT_TEST, 1, 0, 4, 0.0f},
                                           StepRampCase{"CombinedRisingKeepsTheLargerTimeWeight",
                                                        PW::STAT_COMBO, 0, 1, 2, 1.0f},
                                           StepRampCase{"CombinedFallingKeepsTheSmallerTimeWeight",
                                                        PW::STAT_COMBO, 1, 0.25f, 2, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StatFunc, EveryDrawOfARampedTypeAdvancesEveryCountAndTheChosenOneRestarts) {
    engine::Random::seed(9);
    Chooser c = chooser(PW::STAT_TEST);
    c.AddResult(outcome(0, 1, 1, 0, 0, 0, 4));
    c.AddResult(outcome(1, 0, 0, 0, 0, 0, 4));
    // Being invalid leaves outcome 0 as the sole candidate, so the three draws have a certain
    // result and the counts can be compared exactly.
    c.GetResult(1)->m_bInvalidResult = true;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c.TestStat()->m_value, 0);
    EXPECT_EQ(c.m_sc[0], 0) << "chosen each time";
    // This differs from the fixed-weight type, where the count of an invalid outcome stays at 0.
    EXPECT_EQ(c.m_sc[1], 3) << "an invalid outcome counts too";
}

TEST(StatFunc, TheTimeRampReachesItsEndWeightTwoSecondsAfterTheOutcomeWasChosen) {
    // Ticks are 100 ns; the ramp of outcome 0 runs from 0 to 20 tenths of a second, from weight 0
    // to 2; outcome 1 weighs 2 throughout.
    engine::Random::seed(11);
    // This is 100 seconds in ticks, enough for the longest step back below, 30 seconds, to leave a
    // positive time.
    g_now = 1'000'000'000;
    Chooser c = chooser(PW::STAT_TIME);
    c.AddResult(outcome(0, 0, 2, 0, 20, 0, 0));
    // Start and end weight are equal, so this outcome weighs 2 wherever it stands on its ramp.
    c.AddResult(outcome(1, 2, 2, 1e9f, 2e9f, 0, 0));
    auto secondsSinceChosen = [&](double s) {
        return shareOfFirst(c, 4000, [&] {
            // Converts seconds to ticks. One second back is 10 of the ramp's 20 tenths, so outcome
            // 0 weighs 1 and wins 1 / (1 + 2) of the draws.
            c.m_ts[0] = g_now - static_cast<std::int64_t>(s * 10'000'000);
            c.m_ts[1] = g_now;
        });
    };
    EXPECT_EQ(secondsSinceChosen(0), 0.0);
    EXPECT_NEAR(secondsSinceChosen(1), 1.0 / 3.0, 0.02) << "half way: weight 1";
    EXPECT_NEAR(secondsSinceChosen(2), 0.5, 0.02) << "two seconds on: its end weight 2";
    EXPECT_NEAR(secondsSinceChosen(30), 0.5, 0.02);
}

TEST(StatFunc, AClockThatMovedBackLeavesTheTimeRampOut) {
    Chooser c = chooser(PW::STAT_TIME);
    g_now = 5'000'000'000;
    c.AddResult(outcome(0, 1, 0, 0, 1, 0, 0)); // ramps to 0 within a tenth of a second
    c.AddResult(outcome(1, 0, 0, 0, 0, 0, 0));
    // The clock now reads earlier than when the outcomes were added, so the elapsed time is
    // negative.
    g_now -= 100'000'000; // ten seconds back
    engine::Random::seed(2);
    EXPECT_EQ(c.TestStat()->m_value, 0) << "base weight 1 stays";
    // Now ten seconds past the time of adding, far beyond the ramp's tenth of a second, so both
    // weights are 0.
    g_now += 200'000'000;
    EXPECT_EQ(c.TestStat()->m_value, 1) << "the ramp applies again: weight 0, the last by fallback";
}

// One point on a curve. The name becomes part of the generated test's name, so it must be unique
// and hold only letters, digits or underscores.
struct CurveCase {
    const char* name;
    PW::STAT_FUNC func;
    float x;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << c.name;
}

class StatCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(StatCurve, RunsBetweenTheTwoWeights) {
    const CurveCase& c = GetParam();
    bool ok = false;
    // With weights 2 and 6 the result is 2 + 4f. The inverse cosine at 0.5 has f = 1 - cos(45
    // degrees) = 0.2929, giving 3.1716; the sine has f = 0.7071, giving 4.8284.
    EXPECT_NEAR(Chooser::Interpolate(c.func, 2, 6, c.x, ok), c.expected, 1e-4f);
    EXPECT_TRUE(ok);
}

INSTANTIATE_TEST_SUITE_P(Curves, StatCurve,
                         ::testing::Values(CurveCase{"LinearQuarter", PW::FUNC_LINEAR, 0.25f, 3.0f},
                                           CurveCase{"SmoothQuarter", PW::FUNC_SMOOTH, 0.25f, 2.625f},
                                           CurveCase{"SmoothClamped", PW::FUNC_SMOOTH, 1.5f, 6.0f},
                                           CurveCase{"InvCosHalf", PW::FUNC_INV_COS, 0.5f, 3.1715729f},
                                           CurveCase{"SinHalf", PW::FUNC_SIN, 0.5f, 4.8284271f},
                                           CurveCase{"SinEnd", PW::FUNC_SIN, 1.0f, 6.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StatFunc, AnUnknownCurveLeavesTheWeightAlone) {
    // Starts as true, so the check passes only if Interpolate itself clears it.
    bool ok = true;
    Chooser::Interpolate(static_cast<PW::STAT_FUNC>(9), 1, 2, 0.5f, ok);
    EXPECT_FALSE(ok);
}

} // namespace
