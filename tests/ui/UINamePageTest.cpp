// The name page in the shipped game: what may be typed, what may be sent, and leaving it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/games/PlayerNameRules.h"
#include "engine/runtime/Input.h"
#include "support/GameHostFixture.h"
#include "ui/pages/UINamePage.h"

namespace {

using test_support::GameHostFixture;

// In a row with `accepted` false the field must break a rule, because the test then expects the
// page to stay up with a non-empty problem text for exactly that field.
struct Typing {
    const char* what;
    std::u32string typed; ///< over an empty field; U'\b' erases
    std::string field;    ///< what the field then holds
    bool accepted;        ///< OK sends it
};

// Each row runs as its own test with its own host, so no typed text carries over from one row to
// the next.
class NamePageRules : public ::testing::TestWithParam<Typing> {};

// Types the row's characters into an empty field, compares what the field kept, then presses OK. A
// good name has to reach the callback and close the page; a bad one has to leave the callback
// uncalled.
TEST_P(NamePageRules, TypingKeepsTheRulesAndOkSendsOnlyAGoodName) {
    const Typing& t = GetParam();
    GameHostFixture g;
    g.run(120); // the home page is up
    UINamePage& page = *UINamePage::instance;
    // The two levels keep three outcomes apart: the outer one empty means the callback has not
    // run, the inner one empty means the page was left without a name, and both filled means a
    // name was sent.
    std::optional<std::optional<std::string>> answer;
    page.Ask("", [&](std::optional<std::string> name) { answer = name; });
    EXPECT_TRUE(engine::Input::textWanted()) << "the keyboard's text is asked for";
    for (const char32_t c : t.typed)
        engine::Input::injectText(c == U'\b' ? engine::Input::kBackspace : c);
    // The injected characters need a frame to reach the page before its field is read.
    g.tick();
    EXPECT_EQ(page.Text(), t.field);
    page.Confirm();
    g.tick();
    if (t.accepted) {
        ASSERT_TRUE(answer && *answer) << "sent";
        EXPECT_EQ(**answer, t.field);
        EXPECT_FALSE(engine::Input::textWanted());
        EXPECT_FALSE(page.IsEnabled());
    } else {
        EXPECT_FALSE(answer) << "not sent";
        // Compared with the rules' own message instead of a literal, so rewording a message does
        // not break the test.
        EXPECT_EQ(page.Problem(), engine::PlayerNameRules::problem(t.field));
        EXPECT_FALSE(page.Problem().empty());
        EXPECT_TRUE(page.IsEnabled());
    }
}

// The field filters and cuts while typing, whereas length and outer spaces are judged on OK. Of
// the 20 letters a to t the first 16 stay and are accepted; the row with foreign letters is cut
// down to "Zo", as short as the refused "ab".
INSTANTIATE_TEST_SUITE_P(Table, NamePageRules,
                         ::testing::Values(Typing{"plain", U"Alice", "Alice", true},
                                           Typing{"every allowed kind", U"A-b_9 z", "A-b_9 z", true},
                                           Typing{"letters outside ASCII and signs are kept out",
                                                  U"Z\u00e9o!?\u4e2d", "Zo", false},
                                           Typing{"too short", U"ab", "ab", false},
                                           Typing{"the longest is 16, more is not taken",
                                                  U"abcdefghijklmnopqrst", "abcdefghijklmnop", true},
                                           Typing{"a space at the start", U" abc", " abc", false},
                                           Typing{"a space at the end", U"abc ", "abc ", false},
                                           Typing{"backspace erases", U"abcd\b\bxy", "abxy", true},
                                           Typing{"backspace on nothing", U"\b\bbob", "bob", true}),
                         [](const auto& info) {
                             // GoogleTest wants letters, digits and underscores in a test name, so
                             // "too short" becomes "too_short". Names must also be unique: two
                             // labels that differ only in punctuation would clash.
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(NamePage, BackLeavesWithoutAName) {
    GameHostFixture g;
    g.run(120);
    std::optional<std::optional<std::string>> answer;
    UINamePage::instance->Ask("Player 4821", [&](std::optional<std::string> name) { answer = name; });
    g.tick();
    EXPECT_EQ(UINamePage::instance->Text(), "Player 4821") << "the default is there to keep";
    engine::Input::injectKeyDown(engine::Key::Back);
    g.tick();
    engine::Input::injectKeyUp(engine::Key::Back);
    // The outer level is asserted first, since the next line reads through it: the callback has
    // run, but with no name.
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
    EXPECT_FALSE(engine::Input::textWanted());
}

} // namespace
