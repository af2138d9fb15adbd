// The app list's rules as a table: which APP lines are kept, and what SHOW and REMAINING change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "promo/AppListReader.h"
#include "support/CaseName.h"

namespace {

// One row of the table: a list text and everything Read should leave behind for it.
struct ListCase {
    const char* name;
    // Only a pointer is kept, so the text has to outlive the row. The strings below are namespace
    // constants for that reason.
    const char* text;
    std::vector<std::string> apps; ///< short names kept, in order
    bool show;
    int remaining;
    // What Read returns. In these rows it is true exactly when two or more apps are held, the own
    // entry included, whatever show says: the row that is switched off by its own entry still
    // answers true.
    bool answer;
};

// Wraps body in the header and braces the reader expects. Each line of body must bring its own
// line break, or the closing brace would join the last one.
std::string list(const std::string& body) {
    return "APPLIST android\n{\n" + body + "}\n";
}

class AppListRules : public ::testing::TestWithParam<ListCase> {};

TEST_P(AppListRules, ReadsAsTheListSays) {
    const ListCase& c = GetParam();
    std::vector<PW::AppURLInfo> apps;
    // Read changes these in place. A row that expects true and 5 therefore says that its text left
    // them as they were.
    bool show = true;
    int remaining = 5;
    EXPECT_EQ(PW::AppListReader::Read(c.text, apps, show, remaining), c.answer);
    std::vector<std::string> names;
    for (const PW::AppURLInfo& a : apps)
        names.push_back(a.appName);
    EXPECT_EQ(names, c.apps);
    EXPECT_EQ(show, c.show);
    EXPECT_EQ(remaining, c.remaining);
}

const std::string kThree = list("APP brickloft com.pexwood.brickloft\nAPP a com.x.a\nAPP b com.x.b\n");
const std::string kOwnOnly = list("APP brickloft com.pexwood.brickloft\n");
// Once SHOW 0 has been read, a later REMAINING is ignored and the 5 stays, but APP lines are still
// kept.
const std::string kShowOffFirst = list("SHOW 0\nREMAINING 3\nAPP a com.x.a\n");
const std::string kRemainingText = list("REMAINING soon\nAPP a com.x.a\nAPP b com.x.b\n");
const std::string kRemaining3 = list("REMAINING 3\nAPP a com.x.a\n");
// Numbers that can be read are clamped to 1..1000, so this one becomes 1.
const std::string kRemainingIntMin = list("REMAINING -2147483648\n");
const std::string kRemainingInt64Max = list("REMAINING 9223372036854775807\n");
// This is 2^32 + 3: cut to 32 bits it would pass as 3, but the expected result is the upper limit,
// 1000.
const std::string kRemainingPast32Bits = list("REMAINING 4294967299\n");
const std::string kRemainingZero = list("REMAINING 0\n");
// Too large for 64 bits, so it counts as unreadable and changes nothing, unlike the int64 maximum,
// which is clamped to 1000.
const std::string kRemainingPast64Bits = list("REMAINING 99999999999999999999\n");
const std::string kOneArgument = list("APP a\nAPP b com.x.b\n");
// FALSE on the own entry turns show off for good: REMAINING 2 is ignored and SHOW 1 does not turn
// it back on.
const std::string kOwnOff =
    list("APP brickloft com.pexwood.brickloft FALSE\nREMAINING 2\nSHOW 1\nAPP a com.x.a\n");
// A flag that is neither true nor false leaves show on, so the REMAINING after it still counts.
const std::string kOwnBadFlag = list("APP brickloft com.pexwood.brickloft maybe\nREMAINING 2\n");
const std::string kShowBadFlag = list("SHOW perhaps\nREMAINING 4\n");
const std::string kQuoted = list("APP \"a\" \"com.x.a\"\n");
// Lines count only at the top level of the list: b sits in an inner block, and OTHER is not an APP
// line.
const std::string kNested = list("APP a com.x.a\nMORE\n{\nAPP b com.x.b\n}\nOTHER c com.x.c\n");
// A short name with slashes or percent escapes drops its line, and so does a bundle id with a
// slash. The last entry shows that reading goes on after them.
const std::string kHostile =
    list("APP ../../x com.x.x\nAPP /abs com.x.y\nAPP %2e%2e com.x.z\nAPP ok ../bundle\nAPP fine com.x.f\n");
// A short name of 65 characters drops its own line only; b is still read.
const std::string kLong = list("APP " + std::string(65, 'n') + " com.x.l\nAPP b com.x.b\n");

INSTANTIATE_TEST_SUITE_P(
    Lists, AppListRules,
    ::testing::Values(
        ListCase{"three apps with the own entry", kThree.c_str(), {"brickloft", "a", "b"}, true, 5, true},
        ListCase{"only the own entry", kOwnOnly.c_str(), {"brickloft"}, true, 5, false},
        ListCase{"SHOW 0 before REMAINING 3", kShowOffFirst.c_str(), {"a"}, false, 5, false},
        ListCase{"REMAINING 3", kRemaining3.c_str(), {"a"}, true, 3, false},
        ListCase{"REMAINING not a number", kRemainingText.c_str(), {"a", "b"}, true, 5, true},
        ListCase{"REMAINING int min", kRemainingIntMin.c_str(), {}, true, 1, false},
        ListCase{"REMAINING int64 max", kRemainingInt64Max.c_str(), {}, true, 1000, false},
        ListCase{"REMAINING past 32 bits", kRemainingPast32Bits.c_str(), {}, true, 1000, false},
        ListCase{"REMAINING 0", kRemainingZero.c_str(), {}, true, 1, false},
        ListCase{"REMAINING past 64 bits", kRemainingPast64Bits.c_str(), {}, true, 5, false},
        ListCase{"an APP line with one argument", kOneArgument.c_str(), {"b"}, true, 5, false},
        ListCase{"the own entry switches it off", kOwnOff.c_str(), {"brickloft", "a"}, false, 5, true},
        ListCase{"an unreadable own flag", kOwnBadFlag.c_str(), {"brickloft"}, true, 2, false},
        ListCase{"an unreadable SHOW", kShowBadFlag.c_str(), {}, true, 4, false},
        ListCase{"quoted names", kQuoted.c_str(), {"a"}, true, 5, false},
        ListCase{"nested and other lines", kNested.c_str(), {"a"}, true, 5, false},
        ListCase{"hostile names", kHostile.c_str(), {"fine"}, true, 5, false},
        ListCase{"a very long name", kLong.c_str(), {"b"}, true, 5, false},
        ListCase{"not a tag text", "APP a com.x.a", {}, true, 5, false},
        ListCase{"an empty text", "", {}, true, 5, false}),
    test::CaseName{});

TEST(AppListReader, TheListIsNotClearedBetweenReadsAndShowStartsOverEachTime) {
    std::vector<PW::AppURLInfo> apps;
    bool show = true;
    int remaining = 5;
    EXPECT_FALSE(PW::AppListReader::Read(list("APP a com.x.a\nSHOW 0\n"), apps, show, remaining));
    EXPECT_FALSE(show);
    // Only b is in this text, but a is still held from the first read, which makes two apps and
    // the answer true.
    EXPECT_TRUE(PW::AppListReader::Read(list("APP b com.x.b\n"), apps, show, remaining));
    // show went in as false from the first read, so Read must have set it back to true itself.
    EXPECT_TRUE(show);
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[1].bundleID, "com.x.b");
}

TEST(AppListReader, KeepsAtMostSoManyAppsBesidesItsOwn) {
    std::string body = "APP brickloft com.pexwood.brickloft\n";
    // Five more than the limit, so the last five have to be dropped.
    for (std::size_t i = 0; i < PW::AppListReader::MAX_APPS + 5; ++i)
        body += "APP app" + std::to_string(i) + " com.x.app" + std::to_string(i) + "\n";
    std::vector<PW::AppURLInfo> apps;
    bool show = true;
    int remaining = 5;
    PW::AppListReader::Read(list(body), apps, show, remaining);
    // The own entry does not use up one of the places, hence the one extra.
    EXPECT_EQ(apps.size(), PW::AppListReader::MAX_APPS + 1);
    EXPECT_EQ(apps.back().appName, "app" + std::to_string(PW::AppListReader::MAX_APPS - 1));
}

} // namespace
