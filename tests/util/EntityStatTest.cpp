// EntityStat: clamped arithmetic, the reach tests, reset, sums and floors.
#include <gtest/gtest.h>

#include "engine/runtime/Random.h"
#include "util/EntityStat.h"

// Builds small stats from a minimum, a maximum and a current value, in that order, and compares
// the public fields after the calls. Add and Minus clamp at once, while Reset can leave the
// current value out of range until Clamp runs. The random test fixes the seed first, so its
// sampled extremes repeat from run to run.
TEST(EntityStat, AddAndMinusClampToTheRange) {
    EntityStat s(0, 10, 5);
    s.Add(7);
    EXPECT_FLOAT_EQ(s.m_fCurrValue, 10);
    EXPECT_TRUE(s.IsReachMax());
    s.Minus(20);
    EXPECT_FLOAT_EQ(s.m_fCurrValue, 0);
    EXPECT_TRUE(s.IsReachMin());
    EXPECT_FALSE(s.IsReachMax());
}

TEST(EntityStat, AMinimumAboveZeroNeverReadsEmpty) {
    EntityStat s(2, 10, 2);
    EXPECT_FALSE(s.IsReachMin()) << "at its minimum, but above 0";
    EntityStat below(-5, 10, -5);
    EXPECT_TRUE(below.IsReachMin());
}

TEST(EntityStat, ResetScalesTheMaximumWithoutClamping) {
    EntityStat s(0, 10, 3);
    s.Reset(0.5f);
    EXPECT_FLOAT_EQ(s.m_fCurrValue, 5);
    // Twice the maximum of 10 gives 20, which stays above the range until Clamp cuts it back.
    s.Reset(2);
    EXPECT_FLOAT_EQ(s.m_fCurrValue, 20);
    s.Clamp();
    EXPECT_FLOAT_EQ(s.m_fCurrValue, 10);
}

TEST(EntityStat, SumsFieldByFieldAndFloorsAllThree) {
    const EntityStat sum = EntityStat(1, 2, 3) + EntityStat(0, 5, 1);
    EXPECT_FLOAT_EQ(sum.m_fMinValue, 1);
    EXPECT_FLOAT_EQ(sum.m_fMaxValue, 7);
    EXPECT_FLOAT_EQ(sum.m_fCurrValue, 4);
    EntityStat f(-1.5f, 9.9f, 3.2f);
    f.FloorValue();
    // Flooring goes towards negative infinity: -1.5 becomes -2, where truncation would give -1.
    EXPECT_FLOAT_EQ(f.m_fMinValue, -2);
    EXPECT_FLOAT_EQ(f.m_fMaxValue, 9);
    EXPECT_FLOAT_EQ(f.m_fCurrValue, 3);
}

TEST(EntityStat, RandomValuesStayInTheRange) {
    engine::Random::seed(3);
    const EntityStat s(-2, 6, 0);
    float lo = 100, hi = -100;
    for (int i = 0; i < 2000; ++i) {
        const float v = s.RandomValue();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, -2.0f);
    EXPECT_LE(hi, 6.0f);
    // Spread evenly over a width of 8, about 25 of the 2000 draws land in this outer 0.1.
    EXPECT_LT(lo, -1.9f) << "the whole range is used";
    EXPECT_GT(hi, 5.9f);
}
