// Tag lines: typed argument readers and writers, and the line's own text.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "tagfile/TagLine.h"

namespace {

using engine::Quat;
using engine::Rgba;
using engine::Vec2;
using engine::Vec3;

// The arguments go straight into `m_tags` without the parser, so quotes, brackets and blanks reach
// the readers exactly as a case spells them.
std::unique_ptr<PW::TagLine> LineWith(std::initializer_list<std::string> args) {
    auto line = std::make_unique<PW::TagLine>("L");
    for (const std::string& arg : args)
        line->m_tags.push_back(arg);
    return line;
}

// Quotes are taken off and a bracketed list stays one argument with its inner blank, while the
// text after // is dropped. The old name and the "stale" argument show that parsing replaces what
// the line held.
TEST(TagLineParse, ParseFromLineSplitsNameAndArguments) {
    PW::TagLine line("old");
    line.m_tags = {"stale"};
    ASSERT_TRUE(line.ParseFromLine("  APP \"Brick loft\" com.x.y (1, 2) // comment"));
    EXPECT_EQ(line.m_name, "APP");
    EXPECT_EQ(line.m_tags, (std::vector<std::string>{"Brick loft", "com.x.y", "(1, 2)"}));
    // A line with nothing but a comment gives false, yet it still clears the name and arguments of
    // the parse before.
    EXPECT_FALSE(line.ParseFromLine("   # nothing"));
    EXPECT_EQ(line.m_name, "");
    EXPECT_TRUE(line.m_tags.empty());
}

// The flag of AddTag decides whether quotes are stored with the text. "a b" is stored without them
// and comes out bare, so parsing this text again would split it into two arguments.
TEST(TagLineParse, ToStringJoinsTheStoredTextWithSpaces) {
    PW::TagLine line("APP");
    line.AddTag("a b", false);
    line.AddTag("c", true);
    line.AddTagInt(-3);
    std::string text = "stale";
    line.ToString(text);
    EXPECT_EQ(text, "APP a b \"c\" -3");
    PW::TagLine bare("ONLY");
    bare.ToString(text);
    EXPECT_EQ(text, "ONLY");
}

// The line has one argument, so only index 0 is valid; -1 and 1 lie just outside on either side.
// The variables start with values other than the presets, which shows that a failed read
// overwrites its output instead of leaving it alone.
TEST(TagLineRead, IndexOutOfRangeGivesFalseAndThePreset) {
    const auto owned = LineWith({"7"});
    const PW::TagLine& line = *owned;
    for (int argc : {-1, 1, 100}) {
        std::string s = "x";
        bool b = true;
        std::int32_t i = 5;
        float f = 5;
        Vec3 v(5);
        Rgba c(5);
        Quat q(5, 5, 5, 5);
        EXPECT_FALSE(line.GetArgString(argc, s));
        EXPECT_FALSE(line.GetArgBool(argc, b));
        EXPECT_FALSE(line.GetArgInt(argc, i));
        EXPECT_FALSE(line.GetArgFloat(argc, f));
        EXPECT_FALSE(line.GetArgVector3(argc, v));
        EXPECT_FALSE(line.GetArgColor(argc, c));
        EXPECT_FALSE(line.GetArgQuaternion(argc, q, true));
        EXPECT_EQ(s, "");
        EXPECT_FALSE(b);
        EXPECT_EQ(i, 0);
        EXPECT_EQ(f, 0.0f);
        EXPECT_EQ(v, Vec3(0));
        // The preset for a colour is opaque white, not zero as for the numbers and vectors.
        EXPECT_EQ(c, Rgba(1));
        EXPECT_EQ(q, Quat(1, 0, 0, 0)) << "identity (glm takes w first)";
        EXPECT_EQ(line.GetOrgArg(argc), "");
    }
}

// GetArgString takes quotes off only as a pair: a lone quote character, or one at just one end,
// stays in the text. GetOrgArg returns the stored text untouched. An empty argument still counts
// as present, so reading it succeeds.
TEST(TagLineRead, Strings) {
    struct Case {
        std::string arg;
        std::string read;
    };
    const Case cases[] = {
        {"abc", "abc"}, {"", ""},           {"\"quoted\"", "quoted"}, {"\"\"", ""},
        {"\"", "\""},   {"\"abc", "\"abc"}, {"a\"", "a\""},
    };
    for (const Case& c : cases) {
        std::string read;
        EXPECT_TRUE(LineWith({c.arg})->GetArgString(0, read)) << c.arg;
        EXPECT_EQ(read, c.read) << c.arg;
        EXPECT_EQ(LineWith({c.arg})->GetOrgArg(0), c.arg);
    }
}

// A capital Y or N, or a digit 1 or 0, decides by itself whatever follows, so "Yikes" is true and
// "Nope" is false. In small letters the word has to be whole: "yes" is read but "y" is refused. A
// refused text sets the value to false.
TEST(TagLineRead, Booleans) {
    struct Case {
        std::string arg;
        bool result;
        bool value;
    };
    const Case cases[] = {
        {"TRUE", true, true},   {"true", true, true},    {"yes", true, true},   {"Yes", true, true},
        {"Y", true, true},      {"1", true, true},       {"1abc", true, true},  {"Yikes", true, true},
        {"FALSE", true, false}, {"false", true, false},  {"no", true, false},   {"No", true, false},
        {"N", true, false},     {"0", true, false},      {"Nope", true, false}, {"y", false, false},
        {"n", false, false},    {"maybe", false, false}, {"", false, false},    {"2", false, false},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected value catches a reader that does not write
        // its output.
        bool value = !c.value;
        EXPECT_EQ(LineWith({c.arg})->GetArgBool(0, value), c.result) << c.arg;
        EXPECT_EQ(value, c.value) << c.arg;
    }
}

// The whole text has to be a decimal number that fits the type; otherwise the result is false and
// the value 0, never a prefix or a clamped number. "2147483648" is one above the largest signed
// 32-bit value, so GetArgInt refuses it while GetArgDword and GetArgInt64 read it. The unsigned
// reader refuses negative numbers but takes "-0". Blanks around the number are allowed.
TEST(TagLineRead, Integers) {
    struct Case {
        std::string arg;
        bool ok32;
        std::int32_t value32;
        bool okU32;
        std::uint32_t valueU32;
        bool ok64;
        std::int64_t value64;
    };
    const Case cases[] = {
        {"42", true, 42, true, 42, true, 42},
        {"-42", true, -42, false, 0, true, -42},
        {"+7", true, 7, true, 7, true, 7},
        {" 12\t", true, 12, true, 12, true, 12},
        {"-0", true, 0, true, 0, true, 0},
        {"2147483647", true, 2147483647, true, 2147483647u, true, 2147483647},
        {"-2147483648", true, std::numeric_limits<std::int32_t>::min(), false, 0, true, -2147483648LL},
        {"2147483648", false, 0, true, 2147483648u, true, 2147483648LL},
        {"4294967295", false, 0, true, 4294967295u, true, 4294967295LL},
        {"4294967296", false, 0, false, 0, true, 4294967296LL},
        {"-9223372036854775808", false, 0, false, 0, true, std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", false, 0, false, 0, false, 0},
        {"99999999999999999999999", false, 0, false, 0, false, 0},
        {"", false, 0, false, 0, false, 0},
        {"-", false, 0, false, 0, false, 0},
        {"1.5", false, 0, false, 0, false, 0},
        {"12abc", false, 0, false, 0, false, 0},
        {"--1", false, 0, false, 0, false, 0},
        {"(5)", false, 0, false, 0, false, 0},
        {"\"5\"", false, 0, false, 0, false, 0},
        {"0x10", false, 0, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        const auto owned = LineWith({c.arg});
        const PW::TagLine& line = *owned;
        // No case expects 9, so a value left unwritten would show up.
        std::int32_t v32 = 9;
        std::uint32_t vU32 = 9;
        std::int64_t v64 = 9;
        EXPECT_EQ(line.GetArgInt(0, v32), c.ok32) << c.arg;
        EXPECT_EQ(v32, c.value32) << c.arg;
        EXPECT_EQ(line.GetArgDword(0, vU32), c.okU32) << c.arg;
        EXPECT_EQ(vU32, c.valueU32) << c.arg;
        EXPECT_EQ(line.GetArgInt64(0, v64), c.ok64) << c.arg;
        EXPECT_EQ(v64, c.value64) << c.arg;
    }
}

// The parser has already removed the quotes, so "5" reads as a number here, while the same text
// with its quotes stored is refused in the test above. Brackets are not removed, so both forms of
// [5] fail.
TEST(TagLineRead, IntegerFromDoubleQuotedTextInAParsedLine) {
    PW::TagLine line;
    ASSERT_TRUE(line.ParseFromLine("N \"5\" [5] \"[5]\""));
    std::int32_t value = 0;
    EXPECT_TRUE(line.GetArgInt(0, value));
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(line.GetArgInt(1, value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(line.GetArgInt(2, value));
}

// Digits may be missing on one side of the point but not on both. An exponent needs digits, and a
// number too large for a float, such as "1e99", is refused instead of becoming infinity. A refused
// text gives 0.
TEST(TagLineRead, Floats) {
    struct Case {
        std::string arg;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5f}, {"-2", true, -2.0f}, {"+3.25", true, 3.25f},   {".5", true, 0.5f},
        {"5.", true, 5.0f},  {"1e3", true, 1000}, {"2.5E-2", true, 0.025f}, {"1e+2", true, 100},
        {" 7 ", true, 7},    {"1,5", false, 0},   {"1.5f", false, 0},       {"inf", false, 0},
        {"nan", false, 0},   {"", false, 0},      {".", false, 0},          {"1e", false, 0},
        {"1e99", false, 0},  {"0x1p3", false, 0}, {"--1", false, 0},        {"-", false, 0},
    };
    for (const Case& c : cases) {
        float value = 9;
        EXPECT_EQ(LineWith({c.arg})->GetArgFloat(0, value), c.ok) << c.arg;
        EXPECT_FLOAT_EQ(value, c.value) << c.arg;
    }
}

// The two brackets need not match, and a run of blanks and commas counts as one separator. False
// does not always mean zeros: with a fourth number, or with "3x" at the end, the first three are
// stored although the read fails. True does not mean that each element was a number either: "1-2"
// and "1.5f" become 0 in a list that is accepted, though GetArgFloat refuses "1.5f".
TEST(TagLineRead, Vectors) {
    struct Case {
        std::string arg;
        bool ok;
        Vec3 value;
    };
    const Case cases[] = {
        {"(1, 2, 3)", true, {1, 2, 3}},
        {"[1 2 3]", true, {1, 2, 3}},
        {"(1 2 3]", true, {1, 2, 3}},
        {"[ 1 ,\t2,, 3 ]", true, {1, 2, 3}},
        {"[-1.5 2e1 .5]", true, {-1.5f, 20, 0.5f}},
        {"[1 2]", false, {0, 0, 0}},
        {"[1 2 3 4]", false, {1, 2, 3}},
        {"[1 a 3]", false, {0, 0, 0}},
        {"[1-2 2 3]", true, {0, 2, 3}},
        {"[1.5f 2 3]", true, {0, 2, 3}},
        {"[+1 2 3]", false, {0, 0, 0}},
        {"[1 2 3x]", false, {1, 2, 3}},
        {"1 2 3", false, {0, 0, 0}},
        {"[1 2 3", false, {0, 0, 0}},
        {"(", false, {0, 0, 0}},
        {"[]", false, {0, 0, 0}},
        {"", false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Vec3 value(9);
        EXPECT_EQ(LineWith({c.arg})->GetArgVector3(0, value), c.ok) << c.arg;
        EXPECT_EQ(value, c.value) << c.arg;
    }
    Vec2 pair(9);
    EXPECT_TRUE(LineWith({"(0.5, -2)"})->GetArgVector2(0, pair));
    EXPECT_EQ(pair, Vec2(0.5f, -2));
    EXPECT_FALSE(LineWith({"(0.5, -2, 1)"})->GetArgVector2(0, pair));
    EXPECT_EQ(pair, Vec2(0.5f, -2));
}

// Lists with values such as 255 are taken as bytes and scaled: 128 * 0.003921569 is about 0.502.
// Lists with no component above 1 are kept as they are, and `forceFloat` turns the scaling off, so
// 255 stays 255. Too few components give white, while a fifth makes the read fail with the first
// four stored.
TEST(TagLineRead, Colours) {
    struct Case {
        std::string arg;
        bool forceFloat;
        bool ok;
        Rgba value;
    };
    const Case cases[] = {
        {"[255 0 0 255]", false, true, {1, 0, 0, 1}},
        {"[255 128 0 255]", false, true, {1, 128 * 0.003921569f, 0, 1}},
        {"[1 0.5 0 1]", false, true, {1, 0.5f, 0, 1}},
        {"[1 0 0 0.5]", false, true, {1, 0, 0, 0.5f}},
        {"[255 0 0 255]", true, true, {255, 0, 0, 255}},
        {"[1 0 0]", false, false, {1, 1, 1, 1}},
        {"[1 0 0 1 1]", false, false, {1, 0, 0, 1}},
        {"red", false, false, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        Rgba value(9);
        EXPECT_EQ(LineWith({c.arg})->GetArgColor(0, value, c.forceFloat), c.ok) << c.arg;
        // The factor is a rounded 1/255, so 255 * 0.003921569 comes to about 1.0000001 and an
        // exact comparison would not do.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(value[i], c.value[i], 1e-6f) << c.arg << " component " << i;
    }
    Rgba raw(9);
    EXPECT_TRUE(LineWith({"[255 0 0 255]"})->GetArgRawFloatColor(0, raw));
    EXPECT_NEAR(raw.r, 1.0f, 1e-6f) << "the raw reader still scales byte values";
    EXPECT_NEAR(raw.a, 1.0f, 1e-6f);
}

// The text has the order x y z w, but the constructor of Quat takes w first, so "[0 0 0 2]" is
// Quat(2, 0, 0, 0). The last argument of the reader asks for a unit quaternion.
TEST(TagLineRead, Quaternions) {
    Quat q;
    EXPECT_TRUE(LineWith({"[0 0 0 2]"})->GetArgQuaternion(0, q, false));
    EXPECT_EQ(q, Quat(2, 0, 0, 0));
    // The length of (0, 3, 0, 4) is 5, so y becomes 3 / 5 = 0.6 and w becomes 4 / 5 = 0.8.
    EXPECT_TRUE(LineWith({"[0 3 0 4]"})->GetArgQuaternion(0, q, true));
    EXPECT_FLOAT_EQ(q.y, 0.6f);
    EXPECT_FLOAT_EQ(q.w, 0.8f);
    EXPECT_FALSE(LineWith({"[0 0 0 0]"})->GetArgQuaternion(0, q, true)) << "a zero rotation has no direction";
    EXPECT_EQ(q, Quat(1, 0, 0, 0));
    // Without normalising, the zero quaternion is a valid read and is returned as it stands.
    EXPECT_TRUE(LineWith({"[0 0 0 0]"})->GetArgQuaternion(0, q, false));
    EXPECT_EQ(q, Quat(0, 0, 0, 0));
    EXPECT_FALSE(LineWith({"[1 2 3]"})->GetArgQuaternion(0, q, true));
    EXPECT_EQ(q, Quat(1, 0, 0, 0));
}

// The indices read back further down follow the order of these calls, so a writer added in the
// middle shifts the ones after it.
TEST(TagLineWrite, WritersProduceWhatTheReadersRead) {
    PW::TagLine line("W");
    line.AddTag("plain");
    line.AddTag("two words", true);
    line.AddTagInt(-17);
    // This value is above the signed 32-bit range, so it takes the unsigned writer and reader to
    // keep it.
    line.AddTagDword(4000000000u);
    line.AddTagBool(true);
    line.AddTagBool(false);
    line.AddTagFloat(0.1f);
    line.AddTagVector2(Vec2(0.5f, -2));
    line.AddTagVector3(Vec3(1, 2.25f, -3));
    line.AddTagColor(Rgba(1, 0.5f, 0, 1));
    line.AddTagQuaternion(Quat(1, 0, 0, 0));
    const std::array<std::int32_t, 3> ints{4, -5, 6};
    // The pair writer uses the first two of the three numbers and ignores the rest.
    line.AddTagInt2(ints);
    line.AddTagInt3(ints);
    // The span holds a single number, and the missing second one is written as 0, giving "[4 0]".
    line.AddTagInt2(std::span<const std::int32_t>(ints).first(1));
    EXPECT_EQ(line.m_tags, (std::vector<std::string>{"plain", "\"two words\"", "-17", "4000000000", "1", "0",
                                                     "0.1", "[0.5 -2]", "[1 2.25 -3]", "[1 0.5 0 1]",
                                                     "[0 0 0 1]", "[4 -5]", "[4 -5 6]", "[4 0]"}));
    std::string s;
    EXPECT_TRUE(line.GetArgString(1, s));
    EXPECT_EQ(s, "two words");
    std::uint32_t dword = 0;
    EXPECT_TRUE(line.GetArgDword(3, dword));
    EXPECT_EQ(dword, 4000000000u);
    bool b = false;
    EXPECT_TRUE(line.GetArgBool(4, b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(line.GetArgBool(5, b));
    EXPECT_FALSE(b);
    Vec2 v2;
    EXPECT_TRUE(line.GetArgVector2(7, v2));
    EXPECT_EQ(v2, Vec2(0.5f, -2));
    Vec3 v3;
    EXPECT_TRUE(line.GetArgVector3(8, v3));
    EXPECT_EQ(v3, Vec3(1, 2.25f, -3));
    Rgba colour;
    // No component is above 1, so the reader does not scale them as bytes and the colour comes
    // back unchanged.
    EXPECT_TRUE(line.GetArgColor(9, colour));
    EXPECT_EQ(colour, Rgba(1, 0.5f, 0, 1));
    // Starting from zeros shows that the identity below comes from the reader.
    Quat q(0, 0, 0, 0);
    EXPECT_TRUE(line.GetArgQuaternion(10, q));
    EXPECT_EQ(q, Quat(1, 0, 0, 0));
}

// Plain digits are used from 0.0001 up to 9999999; 1e7 and 0.00001 on either side switch to an
// exponent, written without a plus sign or leading zeros. The eight digits of 12345678 are rounded
// to seven, giving "1.234568e7".
TEST(TagLineWrite, FloatTextHasSevenDigitsAndAnExponentTheListsCanRead) {
    struct Case {
        float value;
        std::string text;
    };
    const Case cases[] = {
        {0, "0"},
        {1, "1"},
        {-2.5f, "-2.5"},
        {100, "100"},
        {0.1f, "0.1"},
        {1.0f / 3, "0.3333333"},
        {1234567, "1234567"},
        {9999999, "9999999"},
        {1e7f, "1e7"},
        {12345678, "1.234568e7"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-5"},
        {-2.5e-6f, "-2.5e-6"},
        {3e38f, "3e38"},
    };
    for (const Case& c : cases) {
        PW::TagLine line("F");
        line.AddTagFloat(c.value);
        EXPECT_EQ(line.m_tags[0], c.text) << c.value;
    }
    PW::TagLine line("F");
    // A vector stores its components with the same exponent form, so this checks that the list
    // reader takes "1e7" and "-2.5e-6" as elements.
    line.AddTagVector3(Vec3(1e7f, -2.5e-6f, 12345678));
    Vec3 back;
    ASSERT_TRUE(line.GetArgVector3(0, back)) << line.m_tags[0];
    EXPECT_FLOAT_EQ(back.x, 1e7f);
    EXPECT_FLOAT_EQ(back.y, -2.5e-6f);
    // The last digit was lost when the text was written: "1.234568e7" stands for 12345680, not
    // 12345678.
    EXPECT_FLOAT_EQ(back.z, 12345680);
}

} // namespace
