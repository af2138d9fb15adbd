// Names from the app list: which become file names and addresses, and how they are encoded.
#include <gtest/gtest.h>

#include <string>

#include "promo/PromoName.h"
#include "support/CaseName.h"

namespace {

// Checks which names the promotion accepts as safe and how a name is percent-encoded. Each case
// pairs a value with the verdict expected of it, and one parameterised test compares the two;
// encoding is checked on its own with fixed strings. The value is a std::string because one case
// holds a NUL byte.
struct NameCase {
    const char* name;
    std::string value;
    bool safe;
};

class PromoNameSafety : public ::testing::TestWithParam<NameCase> {};

TEST_P(PromoNameSafety, OnlyPlainNamesPass) {
    EXPECT_EQ(PW::PromoName::IsSafe(GetParam().value), GetParam().safe) << GetParam().value;
}

// The two length cases sit on either side of the limit. The NUL case passes its length of 4, since
// a string built from the bare literal would stop at "ab" and be an acceptable name.
INSTANTIATE_TEST_SUITE_P(
    Names, PromoNameSafety,
    ::testing::Values(
        NameCase{"a short name", "paperkite", true},
        NameCase{"a bundle id", "com.pexwood.paper_kite-2", true},
        NameCase{"the longest allowed", std::string(PW::PromoName::MAX_LENGTH, 'a'), true},
        NameCase{"one past the longest", std::string(PW::PromoName::MAX_LENGTH + 1, 'a'), false},
        NameCase{"empty", "", false}, NameCase{"a parent step", "..", false},
        NameCase{"a traversal", "../../etc/passwd", false}, NameCase{"dots inside", "a..b", false},
        NameCase{"an absolute path", "/tmp/x", false}, NameCase{"a backslash", "a\\b", false},
        NameCase{"percent encoded dots", "%2e%2e%2fx", false}, NameCase{"a space", "paper kite", false},
        NameCase{"a query", "x?y=1", false}, NameCase{"a NUL byte", std::string("ab\0c", 4), false},
        NameCase{"non ascii", "caf\xc3\xa9", false}, NameCase{"a colon", "c:x", false}),
    test::CaseName{});

TEST(PromoName, PercentEncodingKeepsUnreservedBytesAndEncodesTheRest) {
    EXPECT_EQ(PW::PromoName::PercentEncode("paper-kite_2.~"), "paper-kite_2.~");
    // The percent sign is encoded as well, to %25, so text that already looks encoded is not
    // mistaken for an escape later. Hex digits are upper case.
    EXPECT_EQ(PW::PromoName::PercentEncode("a b/c?d#e%"), "a%20b%2Fc%3Fd%23e%25");
    // Where char is signed this byte is negative; it has to be treated as unsigned to come out as
    // FF.
    EXPECT_EQ(PW::PromoName::PercentEncode("\xff"), "%FF");
}

} // namespace
