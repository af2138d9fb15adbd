// Remote configuration's getters over the registered defaults.
#include <gtest/gtest.h>

#include "services/HRemoteCfg.h"

namespace {

class HRemoteCfgTest : public ::testing::Test {
protected:
    // One default for each stored type. 1 << 40 is 1,099,511,627,776, too big for 32 bits, and the
    // two strings cover text that parses as a number and text that does not.
    void SetUp() override {
        HRemoteCfg::Initialize({
            {"int", std::int64_t{35}},
            {"big", std::int64_t{1} << 40},
            {"float", 2.75},
            {"flag", true},
            {"text", std::string("120")},
            {"words", std::string("not a number")},
        });
    }
    // The defaults are static, so an empty set is put in their place to keep them from reaching
    // later tests.
    void TearDown() override { HRemoteCfg::Initialize({}); }
};

TEST_F(HRemoteCfgTest, IntegersComeFromEveryKindOfDefault) {
    EXPECT_EQ(HRemoteCfg::GetInt("int"), 35);
    EXPECT_EQ(HRemoteCfg::GetInt("big"), std::int64_t{1} << 40) << "64-bit, not narrowed here";
    // The fraction is cut off, not rounded: 2.75 gives 2, where rounding would give 3.
    EXPECT_EQ(HRemoteCfg::GetInt("float"), 2);
    EXPECT_EQ(HRemoteCfg::GetInt("flag"), 1);
    EXPECT_EQ(HRemoteCfg::GetInt("text"), 120);
    EXPECT_EQ(HRemoteCfg::GetInt("words"), 0) << "malformed text reads as zero";
    EXPECT_EQ(HRemoteCfg::GetInt("nobody-registered-this"), 0);
}

TEST_F(HRemoteCfgTest, OtherTypesConvertTheSameWay) {
    EXPECT_EQ(HRemoteCfg::GetString("int"), "35");
    EXPECT_EQ(HRemoteCfg::GetString("flag"), "true");
    EXPECT_EQ(HRemoteCfg::GetString("missing"), "");
    EXPECT_DOUBLE_EQ(HRemoteCfg::GetFloat("float"), 2.75);
    EXPECT_DOUBLE_EQ(HRemoteCfg::GetFloat("int"), 35.0);
    EXPECT_TRUE(HRemoteCfg::GetBool("flag"));
    // Any conversion to bool here follows the number: 35 is non-zero and so true.
    EXPECT_TRUE(HRemoteCfg::GetBool("int"));
    EXPECT_FALSE(HRemoteCfg::GetBool("words"));
    EXPECT_FALSE(HRemoteCfg::GetBool("missing"));
}

TEST_F(HRemoteCfgTest, NewDefaultsReplaceTheOldOnesAndNothingIsPending) {
    // The new set replaces the old one as a whole. "big" is not in it and reads as zero, which a
    // merge would not give.
    HRemoteCfg::Initialize({{"int", std::int64_t{7}}});
    EXPECT_EQ(HRemoteCfg::GetInt("int"), 7);
    EXPECT_EQ(HRemoteCfg::GetInt("big"), 0);
    EXPECT_FALSE(HRemoteCfg::IsPending);
}

} // namespace
