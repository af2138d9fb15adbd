// The page's address as the command line: the page's flags pass, everything else is left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"
#include "QueryArguments.h"

namespace {

using Args = std::vector<std::string>;

// One address and what it must split into: args as the command line would hold them, flag and
// value as separate entries, and ignored with the left-out parts as they stood, value included.
struct QueryCase {
    const char* name;
    const char* query;
    Args args;
    Args ignored;
};

class QueryArgumentsTest : public testing::TestWithParam<QueryCase> {};

TEST_P(QueryArgumentsTest, ReadsAsTheCommandLine) {
    const QueryCase& c = GetParam();
    const QueryArguments q = QueryArguments::parse(c.query);
    // Whole vectors are compared, so order and repeats count as well as content.
    EXPECT_EQ(q.args, c.args);
    EXPECT_EQ(q.ignored, c.ignored);
}

// Some results are easy to misread. Of the four autoplay parts, two give a flag and the others
// vanish without being listed as ignored. A plus becomes a space, so "+4" is " 4", while a broken
// escape such as "%4" stays as text. "frames" with no equals sign is ignored, but "seed=" passes
// with an empty value. Empty parts between ampersands leave no trace in either list.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryArgumentsTest,
    testing::Values(QueryCase{"Empty", "", {}, {}}, QueryCase{"OnlyTheMark", "?", {}, {}},
                    QueryCase{"TheTestRun",
                              "?autoplay&frames=3000&seed=3",
                              {"--autoplay", "--frames", "3000", "--seed", "3"},
                              {}},
                    QueryCase{"WithoutTheMark", "seed=7", {"--seed", "7"}, {}},
                    QueryCase{"SwitchOnAndOff",
                              "?autoplay=1&autoplay=0&autoplay=false&autoplay=yes",
                              {"--autoplay", "--autoplay"},
                              {}},
                    QueryCase{"PercentAndPlusDecoded",
                              "?ad%2Dload%2dseconds=0%2E5&seed=+4",
                              {"--ad-load-seconds", "0.5", "--seed", " 4"},
                              {}},
                    QueryCase{"BrokenPercentKeptAsItIs",
                              "?seed=%4&frames=%zz1",
                              {"--seed", "%4", "--frames", "%zz1"},
                              {}},
                    QueryCase{"DesktopOnlyFlagsLeftOut",
                              "?headless&screenshot=/tmp/x.png&data-dir=/&seed=2",
                              {"--seed", "2"},
                              {"headless", "screenshot=/tmp/x.png", "data-dir=/"}},
                    QueryCase{"ValueMissing", "?frames&seed=", {"--seed", ""}, {"frames"}},
                    QueryCase{"EmptyPartsAndStrayNames", "?&&utm_source=x&&", {}, {"utm_source=x"}},
                    QueryCase{"DashesAreNotPartOfTheName", "?--autoplay", {}, {"--autoplay"}}),
    [](const testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

// The query parser hands values on as text, even "%zz1" for frames, so it is CommandLine::parse
// that has to turn down a bad number. This test runs the two in sequence.
TEST(QueryArgumentsCommandLineTest, ValuesAreCheckedAsOnTheCommandLine) {
    std::string error;
    const auto good = CommandLine::parse(QueryArguments::parse("?autoplay&frames=3000&seed=3").args, error);
    ASSERT_TRUE(good) << error;
    EXPECT_TRUE(good->autoplay);
    EXPECT_EQ(good->frames, 3000u);
    EXPECT_EQ(good->seed, 3u);
    // The address did not ask for headless, so the default must survive the trip.
    EXPECT_FALSE(good->headless);

    EXPECT_FALSE(CommandLine::parse(QueryArguments::parse("?frames=many").args, error));
    // The message names the flag with its dashes, although the address spelled it without them.
    EXPECT_NE(error.find("--frames"), std::string::npos);
}

} // namespace
