// The remote-configuration document: what is taken, and everything that fails the whole document.
#include <gtest/gtest.h>

#include "engine/platform/appservices/RemoteConfigDocument.h"

using engine::RemoteConfigDocument;
using engine::RemoteValue;
using engine::RemoteValues;

namespace {

// One key for each kind of value: integer, real, flag and text. The reader checks a document
// against these types, so changing a type here changes which of the rows below are errors.
const RemoteValues kDefaults = {
    {"ads_i_max", std::int64_t{5}},
    {"ratio", 0.5},
    {"flag", false},
    {"title", std::string("x")},
};

TEST(RemoteConfigDocument, AFlatObjectGivesItsValuesByTheDefaultsTypes) {
    std::string error;
    // The number 2 has no decimal point but is read as a real because the default of ratio is one.
    // The keys extra and n have no default, so the way they are written decides: 1.5 becomes a
    // real and -3 an integer.
    const auto values = RemoteConfigDocument::read(
        R"({"ads_i_max": 7, "ratio": 2, "flag": true, "title": "Hi", "extra": 1.5, "n": -3})", kDefaults,
        error);
    ASSERT_TRUE(values) << error;
    EXPECT_EQ(std::get<std::int64_t>(values->at("ads_i_max")), 7);
    EXPECT_DOUBLE_EQ(std::get<double>(values->at("ratio")), 2.0) << "an integer is a fine real number";
    EXPECT_TRUE(std::get<bool>(values->at("flag")));
    EXPECT_EQ(std::get<std::string>(values->at("title")), "Hi");
    EXPECT_DOUBLE_EQ(std::get<double>(values->at("extra")), 1.5) << "keys without a default keep their type";
    EXPECT_EQ(std::get<std::int64_t>(values->at("n")), -3);
}

TEST(RemoteConfigDocument, AnEmptyObjectIsAValidDocumentWithNothingInIt) {
    std::string error;
    // White space around the object is allowed. The check that follows asks whether there is a
    // result at all, not whether it holds anything: an empty map is a success, and an empty
    // optional is a failure.
    const auto values = RemoteConfigDocument::read("  {}\n", kDefaults, error);
    ASSERT_TRUE(values) << error;
    EXPECT_TRUE(values->empty());
}

struct Bad {
    const char* name;
    std::string body;
};

class BadDocument : public ::testing::TestWithParam<Bad> {};

// One bad entry fails the entire document: no partial values come back, and the reason is written
// to error.
TEST_P(BadDocument, FailsAsAWholeWithAReason) {
    std::string error;
    EXPECT_FALSE(RemoteConfigDocument::read(GetParam().body, kDefaults, error));
    EXPECT_FALSE(error.empty());
}

// Types are matched strictly, apart from an integer given for a real: 7.0 is no integer although
// it is whole, and 1 is no flag. BeyondSigned64Bits is 2^63, one more than the largest signed
// value, and 1e999 is more than a double can hold. Each row's name becomes part of the test's
// name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, BadDocument,
    ::testing::Values(Bad{"Garbage", "<html>503 Service Unavailable</html>"}, Bad{"Empty", ""},
                      Bad{"Truncated", R"({"ads_i_max": 7)"}, Bad{"TrailingGarbage", R"({"ads_i_max": 7} x)"},
                      Bad{"TopLevelArray", "[1,2]"}, Bad{"TopLevelNumber", "7"},
                      Bad{"Nested", R"({"ads_i_max": {"v": 7}})"}, Bad{"ArrayValue", R"({"ads_i_max": [7]})"},
                      Bad{"Null", R"({"ads_i_max": null})"}, Bad{"StringForInteger", R"({"ads_i_max": "7"})"},
                      Bad{"RealForInteger", R"({"ads_i_max": 7.0})"},
                      Bad{"BoolForInteger", R"({"ads_i_max": true})"},
                      Bad{"IntegerForBool", R"({"flag": 1})"}, Bad{"NumberForText", R"({"title": 3})"},
                      Bad{"HugeInteger", R"({"ads_i_max": 99999999999999999999999})"},
                      Bad{"BeyondSigned64Bits", R"({"ads_i_max": 9223372036854775808})"},
                      Bad{"InfiniteReal", R"({"ratio": 1e999})"}, Bad{"EmptyKey", R"({"": 1})"},
                      Bad{"LongKey", "{\"" + std::string(200, 'k') + "\": 1}"},
                      Bad{"LongText", R"({"title": ")" + std::string(5000, 't') + "\"}"},
                      Bad{"InvalidUtf8", "{\"title\": \"\xff\xfe\"}"},
                      Bad{"TooManyKeys",
                          [] {
                              // Builds {"k0":1,"k1":1, and so on up to k299. The first key goes
                              // without a comma, so the text is valid JSON and only the number of
                              // keys is wrong. The lambda is called on the spot and the row stores
                              // its result.
                              std::string s = "{";
                              for (int i = 0; i < 300; ++i)
                                  s += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
                              return s + "}";
                          }()},
                      Bad{"Oversize", "{\"pad\": \"" + std::string(70 * 1024, ' ') + "\"}"},
                      Bad{"DeepNesting", std::string(100000, '[')}),
    [](const ::testing::TestParamInfo<Bad>& info) { return std::string(info.param.name); });

// The partner of the BeyondSigned64Bits row, one step inside the limit. Read by way of a double,
// the number would be rounded up to 2^63, so the exact match also shows that integers keep all
// their digits.
TEST(RemoteConfigDocument, TheLargestSigned64BitIntegerIsStillAnInteger) {
    std::string error;
    const auto values = RemoteConfigDocument::read(R"({"ads_i_max": 9223372036854775807})", kDefaults, error);
    ASSERT_TRUE(values) << error;
    EXPECT_EQ(std::get<std::int64_t>(values->at("ads_i_max")), INT64_MAX);
}

} // namespace
