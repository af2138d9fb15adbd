// Lexical rules of the tag text: character classes, lines, comment cutting and tokens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tagfile/TagNode.h"

namespace {

using PW::TagNode;
using PW::TagTextBuffer;
using namespace std::string_literals;

// Feeds small literal texts to the static TagNode functions and compares the results with tables
// worked out by hand. The order of the tests follows the path of a text: characters are classed, a
// line is taken off a TagTextBuffer, its comment is cut and its ends trimmed, and the rest is
// split into tokens. Taking a line moves the buffer forward, so those tests also check what is
// left to read. Many cases hold a NUL and are therefore written as std::string literals with the s
// suffix, because a plain literal would end at the first NUL when turned into a string.
TEST(TagNodeChars, WhiteSpaceIsEveryCodeUpTo30AndSpace) {
    for (int c = 0; c <= 30; ++c)
        EXPECT_TRUE(TagNode::IsWhiteSpace(c)) << c;
    EXPECT_TRUE(TagNode::IsWhiteSpace(' '));
    EXPECT_FALSE(TagNode::IsWhiteSpace(31));
    EXPECT_FALSE(TagNode::IsWhiteSpace('a'));
    EXPECT_FALSE(TagNode::IsWhiteSpace(0xA0));
    // Where char is signed, a byte from 0x80 up turns into a negative int, so a bare "c <= 30"
    // test would wrongly count it as white space.
    EXPECT_FALSE(TagNode::IsWhiteSpace(-1));
}

TEST(TagNodeChars, FloatCharacters) {
    // The loop runs over a std::string because a range-for over a plain literal would also visit
    // its terminating NUL. The literal has exactly 15 characters, so substr keeps them all.
    for (char c : "0123456789-.Eef"s.substr(0, 15))
        EXPECT_TRUE(TagNode::IsFloatChar(c)) << c;
    for (char c : "+,x ()[]"s)
        EXPECT_FALSE(TagNode::IsFloatChar(c)) << c;
    EXPECT_TRUE(TagNode::IsIntChar('x'));
}

TEST(TagNodeChars, ValidTagNames) {
    struct Case {
        std::string name;
        bool valid;
    };
    // The two NUL cases fit a name that ends at its first NUL: "ab\0!?" is judged as "ab" and
    // passes, while "\0ab" is judged as empty and fails.
    const Case cases[] = {
        {"APP", true},       {"anim_2-b", true}, {"0", true},      {"", false},
        {"a b", false},      {"a.b", false},     {"a/b", false},   {"{", false},
        {"\xC3\xA9", false}, {"ab\0!?"s, true},  {"\0ab"s, false}, {"a\x1f", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TagNode::IsValidTagName(c.name), c.valid) << c.name;
}

TEST(TagNodeLines, GetLineTakesOneLineAndItsLineBreaks) {
    struct Case {
        std::string text;
        std::string line;
        std::string rest;
    };
    // A line ends at the first CR, LF or NUL, and the whole run of such characters after it is
    // taken too. In "abc\r\n\r\n\n\rdef\n" the six breaks after "abc" go in one call and "def\n"
    // remains. Only a break at the very start gives an empty line, as "\n\nabc" does.
    const Case cases[] = {
        {"", "", ""},
        {"abc", "abc", ""},
        {"abc\ndef", "abc", "def"},
        {"abc\r\n\r\n\n\rdef\n", "abc", "def\n"},
        {"\n\nabc", "", "abc"},
        {"  abc  \n", "  abc  ", ""},
        {"a\tb\x01\n", "a\tb\x01", ""},
        // A NUL ends its line and goes with the line break, so reading always moves on.
        {"ab\0cd"s, "ab", "cd"},
        {"\0\0\n\0x"s, "", "x"},
    };
    for (const Case& c : cases) {
        TagTextBuffer buffer(c.text);
        std::string used = "before:";
        EXPECT_EQ(TagNode::GetLine(buffer, &used), c.line) << c.text;
        EXPECT_EQ(buffer.Rest(), c.rest) << c.text;
        // The consumed text is appended to what the string already held, line breaks included. For
        // "abc\ndef" the rest has 3 of 7 characters, so the first 4, "abc\n", must follow
        // "before:".
        EXPECT_EQ(used, "before:" + c.text.substr(0, c.text.size() - c.rest.size())) << c.text;
    }
}

TEST(TagNodeLines, GetLineAlwaysMakesProgressToTheEnd) {
    // The first call takes "a" with "\n\0\0" and the second takes "b" with "\r\r\n\0", which
    // empties the buffer. A call that stopped in front of a NUL without taking it would keep the
    // loop below running forever.
    const std::string text = "a\n\0\0b\r\r\n\0"s;
    TagTextBuffer buffer(text);
    std::vector<std::string> lines;
    while (!buffer.Empty())
        lines.emplace_back(TagNode::GetLine(buffer));
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

TEST(TagNodeLines, GetCleanLineEqualsGetLineThenCleanString) {
    // The texts aim at state that could leak across a line break in a single pass. In "A x/\n/B"
    // the two slashes belong to different lines and must not form a comment, and the quote left
    // open before "// still quoted" must not reach into the line "B".
    const std::string texts[] = {
        "",
        "abc",
        "  A 1 // c\nnext",
        "A \"x // y\" # z\r\n\r\nB",
        "A x/\n/B",
        "A x/\r/B",
        "A 'a#b\0rest"s,
        "# all comment\nB",
        "\"open // still quoted\nB",
        "A a\"b c#d\n",
        "\t\t\n\n  \t",
        "A\0\0\nB"s,
        "x//\ny",
    };
    for (const std::string& text : texts) {
        TagTextBuffer twoSteps(text);
        TagTextBuffer onePass(text);
        while (!twoSteps.Empty()) {
            // A view owns no characters, so this works only if both calls return views into text
            // that outlives them, not into a temporary string.
            const std::string_view expected = TagNode::CleanString(TagNode::GetLine(twoSteps));
            EXPECT_EQ(TagNode::GetCleanLine(onePass), expected) << text;
            // Comparing positions after each line catches a pass that returns the right text but
            // stops too early or too late, for example at the comment instead of after the line
            // break.
            EXPECT_EQ(onePass.Position(), twoSteps.Position()) << text;
        }
        EXPECT_TRUE(onePass.Empty()) << text;
    }
}

TEST(TagNodeLines, FindBeginBracketLooksAtTheFirstNonWhiteSpace) {
    struct Case {
        std::string text;
        bool found;
    };
    // A NUL before the bracket is skipped because code 0 counts as white space. Line breaks are
    // skipped as well, but a comment is not: its first slash is already a character other than
    // white space.
    const Case cases[] = {
        {"{", true},      {" \t\r\n {x", true}, {"\0{"s, true},     {"", false},
        {"  \n ", false}, {"x{", false},        {"// c\n{", false}, {"}", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TagNode::FindBeginBracket(TagTextBuffer(c.text)), c.found) << c.text;
}

TEST(TagNodeClean, CutsCommentsOutsideDoubleQuotesAndTrims) {
    struct Case {
        std::string line;
        std::string cleaned;
    };
    const Case cases[] = {
        {"  A 1  ", "A 1"},
        {"A 1 // comment", "A 1"},
        {"A 1 # comment", "A 1"},
        {"A#1", "A"},
        {"// only", ""},
        {"# only", ""},
        {"\t \x01", ""},
        {"A \"http://x.org/#top\" // c", "A \"http://x.org/#top\""},
        {"A 'http://x.org'", "A 'http:"},
        {"A (1#2)", "A (1"},
        {"A x/", "A x/"},
        {"A x/ y", "A x/ y"},
        {"A x/y", "A x/y"},
        // Every double quote flips the state, even inside apostrophes.
        {"A '\"' # still quoted", "A '\"' # still quoted"},
        {"A a\"b c#d", "A a\"b c#d"},
        {"A \"unclosed # kept", "A \"unclosed # kept"},
        {"A \"\" # cut", "A \"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TagNode::CleanString(c.line), c.cleaned) << c.line;
}

TEST(TagNodeTokens, TokenizeLineTable) {
    struct Case {
        std::string line;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"APP", {"APP"}},
        {"  A  b\tc  ", {"A", "b", "c"}},
        {"A \"a b\" (1, 2) [3 4]", {"A", "a b", "(1, 2)", "[3 4]"}},
        {"A 'x y'", {"A", "x y"}},
        {"A \"\"", {"A", ""}},
        {"A \"a\"\"b\"", {"A", "a", "b"}},
        {"A (1)word", {"A", "(1)", "word"}},
        {"A \"q\"word", {"A", "q", "word"}},
        {"A word\"quote", {"A", "word\"quote"}},
        {"A a(b) c[d]", {"A", "a(b)", "c[d]"}},
        // Groups do not nest, and the other bracket kind is ordinary inside a group.
        {"A ((1) 2)", {"A", "((1)", "2)"}},
        {"A (1 2]", {"A", "(1 2]"}},
        {"A [a (b] c)", {"A", "[a (b]", "c)"}},
        // Unclosed quotes and groups run to the end of the cleaned line.
        {"A \"abc def", {"A", "abc def"}},
        {"A 'abc", {"A", "abc"}},
        {"A (1 2", {"A", "(1 2"}},
        {"A \"", {"A", ""}},
        {"A x\x1fy", {"A", "x\x1fy"}},
        {"A x\x01y", {"A", "x", "y"}},
        {"A \"http://a\" 'b", {"A", "http://a", "b"}},
        {"A 'http://a'", {"A", "http:"}},
        {"\"my name\" 1", {"my name", "1"}},
    };
    for (const Case& c : cases) {
        // The old entry proves that the vector is replaced, not appended to.
        std::vector<std::string> tokens{"stale"};
        EXPECT_TRUE(TagNode::TokenizeLine(c.line, tokens)) << c.line;
        EXPECT_EQ(tokens, c.tokens) << c.line;
    }
}

TEST(TagNodeTokens, EmptyCleanedLineGivesFalseAndNoTokens) {
    for (const std::string line : {"", "   ", "// x", "# x", "\t\r"}) {
        std::vector<std::string> tokens{"stale"};
        // A false result must clear the vector as well, or a caller that reuses it would see the
        // tokens of an earlier line.
        EXPECT_FALSE(TagNode::TokenizeLine(line, tokens)) << line;
        EXPECT_TRUE(tokens.empty());
    }
}

TEST(TagNodeTokens, ViewTokensAgreeWithCopiedTokens) {
    // The line mixes the token forms, including neighbours without a space and a quote left open
    // at the end: A, x # y, z, (1 2), [3], w and open. It must outlive the viewed tokens.
    const std::string line = "  A \"x # y\" 'z' (1 2)[3]w \"open";
    std::vector<std::string> copied;
    std::vector<std::string_view> viewed;
    ASSERT_TRUE(TagNode::TokenizeLine(line, copied));
    ASSERT_TRUE(TagNode::TokenizeLine(line, viewed));
    // The sizes are asserted because the loop indexes both vectors by the length of the first.
    ASSERT_EQ(copied.size(), viewed.size());
    for (std::size_t i = 0; i < copied.size(); ++i)
        EXPECT_EQ(copied[i], viewed[i]);
}

TEST(TagNodeCase, EqualsNoCaseFoldsAsciiLettersOnly) {
    EXPECT_TRUE(TagNode::EqualsNoCase("Anim_1", "aNIM_1"));
    EXPECT_FALSE(TagNode::EqualsNoCase("anim", "anim "));
    // '[' and '{' differ only in the bit 0x20, just as 'A' and 'a' do, so folding by that bit
    // without a letter check would make them equal. The UTF-8 pair below differs by the same bit
    // in its second byte.
    EXPECT_FALSE(TagNode::EqualsNoCase("[", "{"));
    EXPECT_FALSE(TagNode::EqualsNoCase("\xC3\xA9", "\xC3\x89"));
}

} // namespace
