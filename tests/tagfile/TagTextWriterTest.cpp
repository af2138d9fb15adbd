// Writing tag trees back to text: text -> tree -> text -> tree keeps the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "tagfile/TagFile.h"
#include "tagfile/TagTextWriter.h"
#include "tagfile/TagTreeDump.h"

namespace {

using namespace std::string_literals;
using tagtest::Dump;

/// Loads `text`, writes the tree, loads that, and checks both trees and both texts agree.
void ExpectRoundTrip(const std::string& text) {
    PW::TagFile first;
    // An ASSERT here leaves only this helper, so the caller's loop goes on with its next text.
    ASSERT_EQ(first.LoadFromData(text), 0) << text;
    std::string written;
    EXPECT_TRUE(first.ToText(written)) << text;
    PW::TagFile second;
    ASSERT_EQ(second.LoadFromData(written), 0) << written;
    // Trees are compared, not the input text, because writing may drop comments and change quotes
    // or spacing without changing the meaning.
    EXPECT_TRUE(second.GetRoot().IsSameTree(first.GetRoot())) << Dump(first.GetRoot()) << "\nvs\n"
                                                              << Dump(second.GetRoot()) << "\nwritten:\n"
                                                              << written;
    std::string again;
    second.ToText(again);
    // Writing the reloaded tree must give the same text again, so repeated loading and saving
    // cannot make a file drift.
    EXPECT_EQ(again, written);
}

TEST(TagTextWriter, ParsedTextsRoundTrip) {
    // Most texts put a quote, bracket or comment sign where a careless writer would change its
    // meaning. In "A 'x\"y' #cut" the double quote inside the apostrophes opens the protected
    // state, so #cut is a token and must survive. A quoted "}" names a line instead of closing the
    // directory. The text with the NUL has no closing brace and still has to load.
    const std::string texts[] = {
        "Root\n{\n}\n",
        "Root att\n{\nA 1 2\nS x\n{\nB \"two words\" (1, 2) [3 4]\n}\nC\n}\n",
        "Root\n{\nA \"http://x.org/#a\" 'q' w\"x\n}\n",
        // The first token's quote leaves the rest of the line inside double quotes.
        "Root\n{\nA a\"b '#' \"c\n}\n",
        "Root\n{\nA 'x\"y' #cut\n}\n",
        "Root\n{\nA (a \"b) '#' \n}\n",
        "Root\n{\nA [open ended\n}\n",
        "Root\n{\nA (open \"both' kinds\n}\n",
        "Root\n{\n\"\" \"\" ''\n\"}\" x\n}\n",
        "Root\n{\n\"{\"\n}\n",
        // A line named with '{' after a line that could head a directory (a comment kept them apart).
        "Root\n{\nA\n#\n{\"'\n}\n",
        "Root\n{\nA\n//\n{ x\n}\n",
        "Root {\n{\nS \"sub att\"\n{\n}\nT '\"'\n{\n}\n}\n",
        "Root\n{\nA x\x1fy \"tab\there\" \"\x01\"\n}\n",
        "Root\n{\nA 1\0B 2\n"s,
        "R\n{\nA /x/ x/ \"//\" '/'\n}\n",
        "R\n{\n(a b) [c] \"d e\"\n}\n",
    };
    for (const std::string& text : texts)
        ExpectRoundTrip(text);
}

TEST(TagTextWriter, WrittenTextLooksLikeHandWrittenText) {
    PW::TagFile file;
    ASSERT_EQ(file.LoadFromData("APPS\n{\nAPP \"brickloft\" 'com.x' YES\nS a\n{\nV [1 2] \"a b\"\n}\n}\n"),
              0);
    std::string text;
    ASSERT_TRUE(file.ToText(text));
    // The quotes around brickloft and com.x are gone because those words read back the same
    // without them, while "a b" keeps its quotes for the space. Each level of depth adds one tab,
    // and a directory's attribute stays on its name's line.
    EXPECT_EQ(text, "APPS\n{\n\tAPP brickloft com.x YES\n\tS a\n\t{\n\t\tV [1 2] \"a b\"\n\t}\n}\n");
}

TEST(TagTextWriter, EachTokenGetsAFormThatReadsBack) {
    struct Case {
        std::vector<std::string> tokens; // name first
        std::string text;
    };
    // A token is written bare if it reads back unchanged, otherwise in double quotes, and in
    // apostrophes if it holds double quotes itself. The place in the line matters too: "[1 2" may
    // stay bare as the last token, but with "b" after it the open group would swallow "b", so it
    // is quoted. "(1 2)x" needs quotes because it would split after the bracket. A lone brace is
    // quoted only as the name, where it would open or close a directory.
    const Case cases[] = {
        {{"A", "plain"}, "A plain"},
        {{"A", "two words"}, "A \"two words\""},
        {{"A", ""}, "A \"\""},
        {{"A", "x#y"}, "A \"x#y\""},
        {{"A", "http://x"}, "A \"http://x\""},
        {{"A", "x/"}, "A x/"},
        {{"A", "(1 2)"}, "A (1 2)"},
        {{"A", "(1 2)x"}, "A \"(1 2)x\""},
        {{"A", "[1 2"}, "A [1 2"},
        {{"A", "[1 2", "b"}, "A \"[1 2\" b"},
        {{"A", "say \"hi\""}, "A 'say \"hi\"'"},
        {{"A", "it's"}, "A it's"},
        {{"A", "it's here"}, "A \"it's here\""},
        {{"A", "'quoted'"}, "A \"'quoted'\""},
        {{"A", "\"quoted\""}, "A '\"quoted\"'"},
        // After an odd number of double quotes the line stays "inside" them, so '#' needs no quotes.
        {{"A", "a\"b", "c#d"}, "A a\"b c#d"},
        {{"A", "a\"b", "c d"}, "A a\"b \"c d\""},
        {{"}"}, "\"}\""},
        {{"x}"}, "x}"},
        {{"A", "}"}, "A }"},
        {{"{"}, "\"{\""},
        {{"two words", "x"}, "\"two words\" x"},
        {{""}, "\"\""},
    };
    for (const Case& c : cases) {
        PW::TagLine line(c.tokens.front());
        // The first entry became the line's name, so the arguments start at the second.
        line.m_tags.assign(c.tokens.begin() + 1, c.tokens.end());
        std::string text;
        EXPECT_TRUE(line.ToText(text)) << c.text;
        EXPECT_EQ(text, c.text);
        PW::TagLine back;
        // Matching the expected text is not enough: parsing it has to give back the same name and
        // arguments.
        ASSERT_TRUE(back.ParseFromLine(text)) << text;
        EXPECT_EQ(back.m_name, line.m_name) << text;
        EXPECT_EQ(back.m_tags, line.m_tags) << text;
    }
}

TEST(TagTextWriter, TreesWithoutFaithfulTextAreReported) {
    struct Case {
        const char* what;
        std::string name;
        std::string token;
    };
    // These values have no written form. A line break or NUL ends the line even inside quotes, and
    // a token that needs quoting but holds both kinds of quote cannot be enclosed by either.
    const Case cases[] = {
        {"line break in an argument", "A", "a\nb"},
        {"NUL in an argument", "A", "a\0b"s},
        {"both quotes and a space", "A", "'a' \"b\""},
        {"closing brace first with both quotes", "}\"'", ""},
    };
    for (const Case& c : cases) {
        PW::TagDir root("Root");
        PW::TagLine* line = root.AddLine(c.name);
        // An empty token in the table means that the line gets no argument at all, not an empty
        // one.
        if (!c.token.empty()) line->m_tags.push_back(c.token);
        // The second line shows whether a bad value spills over: a raw line break in the first
        // would turn two lines into three.
        root.AddLine("Next");
        std::string text;
        // False reports that the text does not match the tree, yet the text is still filled in and
        // must load.
        EXPECT_FALSE(root.ToText(text)) << c.what;
        // The text is still one directory with two lines.
        PW::TagFile file;
        ASSERT_EQ(file.LoadFromData(text), 0) << c.what << "\n" << text;
        EXPECT_EQ(file.GetRoot().GetLines().size(), 2u) << c.what << "\n" << text;
    }
    PW::TagDir badName("not valid");
    std::string text;
    EXPECT_FALSE(badName.ToText(text));
    PW::TagDir root("Root");
    root.AddDir("a.b");
    // The root's own name is valid here, so the failure has to come up from the subdirectory.
    EXPECT_FALSE(root.ToText(text));
}

TEST(TagTextWriter, BuiltTreesRoundTrip) {
    PW::TagFile built;
    // The tree is built through the API, so its values have never passed the parser. That brings
    // in cases such as a very small negative float, a line name that begins with a brace and a
    // directory without content.
    PW::TagDir& root = built.GetRoot();
    root.m_name = "Built";
    PW::TagLine* app = root.AddLine("APP");
    app->AddTag("Brick loft", true);
    app->AddTag("com.x.y");
    app->AddTagFloat(-1.5e-6f);
    app->AddTagColor(engine::Rgba(1, 0.5f, 0, 1));
    PW::TagDir* sub = root.AddDir("Sub", "with space");
    sub->AddLine("{starts with brace");
    sub->AddDir("Empty");
    std::string text;
    ASSERT_TRUE(built.ToText(text));
    PW::TagFile loaded;
    ASSERT_EQ(loaded.LoadFromData(text), 0) << text;
    EXPECT_TRUE(loaded.GetRoot().IsSameTree(root)) << text;
}

} // namespace
