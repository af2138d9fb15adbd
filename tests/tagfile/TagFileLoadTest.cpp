// Loading tag texts: the directory grammar, result codes, and loads from files and resources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/CaseName.h"
#include "tagfile/TagFile.h"
#include "tagfile/TagTreeDump.h"

namespace {

using namespace std::string_literals;
using tagtest::Dump;

// Feeds tag texts to TagFile and checks the result code, 0 for success and 1 for failure, and then
// the resulting tree. The grammar is a table run through one parameterised test. Separate tests
// cover what a repeated or failed load leaves behind, the nesting limit, the decoding of bytes,
// and loads from disk or from text held in memory. The disk tests share a fixture, because the
// resource root they change is static state that outlives a single test.
struct GrammarCase {
    const char* name;
    std::string text;
    int result;
    std::string tree; // Dump of the root after a successful load
};

// A valid name followed by a brace line opens a directory, and the end of the text closes what is
// still open. Blank lines may stand between a sub-directory's name and its brace, but a comment
// there breaks the pair: in "S, // c, {, B, }, C" S becomes a line, the brace becomes a line named
// "{", and the next closing brace ends Root, so C is never read. Before the root's own brace both
// blanks and comments are accepted.
const GrammarCase GRAMMAR_CASES[] = {
    {"minimal directory", "Root\n{\n}\n", 0, "Root{}"},
    {"minimal without final break", "Root\n{\n}", 0, "Root{}"},
    {"empty text", "", 1, ""},
    {"header alone", "Root", 1, ""},
    {"header and blank lines", "Root\n\n \t\n\n", 1, ""},
    {"blank first line", "\nRoot\n{\n}\n", 1, ""},
    {"comment first line", "// about\nRoot\n{\n}\n", 1, ""},
    {"spaces-only first line", "   \nRoot\n{\n}\n", 1, ""},
    {"indented header", "  Root  \n{\n}\n", 0, "Root{}"},
    {"header with comment", "Root // the root\n{\n}\n", 0, "Root{}"},
    {"quoted header word", "\"Root\"\n{\n}\n", 0, "Root{}"},
    {"header with attribute", "Root att\n{\n}\n", 0, "Root<att>{}"},
    {"header with three words", "Root a b\n{\n}\n", 1, ""},
    {"header with invalid name", "Ro.ot\n{\n}\n", 1, ""},
    {"header ending in brace", "Root {\n{\n}\n", 0, "Root<{>{}"},
    {"header ending in brace, no brace line", "Root {\n}\n", 1, ""},
    {"line other than brace after header", "Root\nA 1\n{\n}\n", 1, ""},
    {"blank and comment lines before the root brace", "Root\n\n// c\n  # d\n{\n}\n", 0, "Root{}"},
    {"text after the brace is ignored", "Root\n{ ignored words\nA\n}\n", 0, "Root{A()}"},
    {"missing closing brace", "Root\n{\nA 1\nSub\n{\nB 2\n", 0, "Root{A(1) Sub{B(2)}}"},
    {"trailing spaces after the last break", "Root\n{\nA\n  \t", 0, "Root{A()}"},
    {"lines and directories in text order", "Root\n{\nA\nS\n{\nB\n}\nC\nT t\n{\n}\nD\n}\n", 0,
     "Root{A() S{B()} C() T<t>{} D()}"},
    {"indentation and CRLF", "Root\r\n{\r\n\t\tA  1\t2\r\n    S\r\n\t{\r\n}\r\n}\r\n", 0, "Root{A(1|2) S{}}"},
    {"blank lines between a sub-directory header and its brace", "Root\n{\nS\n\n \t \n{\nA\n}\n}\n", 0,
     "Root{S{A()}}"},
    {"comment between a sub-directory header and its brace", "Root\n{\nS\n// c\n{\nB\n}\nC\n}\n", 0,
     "Root{S() {() B()}"},
    {"invalid sub-directory name makes a line", "Root\n{\nS.x\n{\nB\n}\nC\n}\n", 0, "Root{S.x() {() B()}"},
    {"sub-directory header with three words", "Root\n{\nA b c\n{\n}\n}\n", 1, ""},
    {"nested directory with three-word header", "Root\n{\nS\n{\nA b c\n{\n}\n}\n}\n", 1, ""},
    {"closing brace with text after it", "Root\n{\nS\n{\n} trailing\nA\n}\n", 0, "Root{S{} A()}"},
    {"anything after the root is never read", "Root\n{\nA\n}\n}}{{ \"\nB\n{\n", 0, "Root{A()}"},
    {"comments and blank lines in the body", "Root\n{\n\n// c\nA 1 // c\n  # x\nB\n}\n", 0, "Root{A(1) B()}"},
    {"double-quoted comment characters", "Root\n{\nA \"http://a.b/#c\" x\n}\n", 0,
     "Root{A(http://a.b/#c|x)}"},
    {"apostrophes do not protect a comment", "Root\n{\nA 'http://a.b' x\n}\n", 0, "Root{A(http:)}"},
    {"quoted text and groups", "Root\n{\nA \"a b\" (1, 2) [3 4]\n}\n", 0, "Root{A(a b|(1, 2)|[3 4])}"},
    {"quote inside a word", "Root\n{\nA wo\"rd\n}\n", 0, "Root{A(wo\"rd)}"},
    {"single slash at line end", "Root\n{\nA x/\n}\n", 0, "Root{A(x/)}"},
    {"hash always starts a comment", "Root\n{\nA x#y z\n}\n", 0, "Root{A(x)}"},
    {"code 31 is an ordinary character", "Root\n{\nA x\x1fy\n}\n", 0, "Root{A(x\x1fy)}"},
    {"line names follow no rule", "Root\n{\n(a b) c\n\"x y\"\n}\n", 0, "Root{(a b)(c) x y()}"},
    {"unclosed quote runs to the end", "Root\n{\nA \"a b\n}\n", 0, "Root{A(a b)}"},
    {"NUL ends a line", "Root\n{\nA 1\0B 2\n}\n"s, 0, "Root{A(1) B(2)}"},
    {"NUL line breaks throughout", "Root\0{\0A\0}"s, 0, "Root{A()}"},
    {"brace line directly after a valid line opens a directory", "Root\n{\nA\n{\n}\n}\n", 0, "Root{A{}}"},
    {"line beginning with a brace is a line", "Root\n{\n{ x\nA\n}\n", 0, "Root{{(x) A()}"},
};

// Adds nothing to its base; it ties the GrammarCase parameter to the suite's name.
class TagGrammar : public testing::TestWithParam<GrammarCase> {};

TEST_P(TagGrammar, LoadsAsExpected) {
    const GrammarCase& c = GetParam();
    PW::TagFile file;
    ASSERT_EQ(file.LoadFromData(c.text), c.result) << c.name;
    // A failed load can leave part of a tree behind, so the dump is compared for successful loads
    // only, and the failing rows of the table leave `tree` empty.
    if (c.result == 0) {
        EXPECT_EQ(Dump(file.GetRoot()), c.tree) << c.name;
    }
}

// Each row becomes a test of its own, so one failing text does not hide the results of the others.
INSTANTIATE_TEST_SUITE_P(Texts, TagGrammar, testing::ValuesIn(GRAMMAR_CASES), test::CaseName());

TEST(TagFileLoad, NewFileHasTheDefaultRoot) {
    PW::TagFile file;
    EXPECT_EQ(file.GetRoot().m_name, "TagFile");
    EXPECT_FALSE(file.GetRoot().m_attribute);
    EXPECT_TRUE(file.GetRoot().GetNodes().empty());
    EXPECT_EQ(file.m_name, "");
}

TEST(TagFileLoad, EachLoadEmptiesTheRootButKeepsAnAttributeTheHeaderDoesNotSet) {
    PW::TagFile file;
    ASSERT_EQ(file.LoadFromData("First att\n{\nA\nS\n{\n}\n}\n"), 0);
    // This header has no attribute, so "att" from the first load stays on the root, while A and S
    // are gone. A reused TagFile can therefore differ from a new one given the same text.
    ASSERT_EQ(file.LoadFromData("Second\n{\nB\n}\n"), 0);
    EXPECT_EQ(Dump(file.GetRoot()), "Second<att>{B()}");
    EXPECT_EQ(file.GetRoot().GetParent(), nullptr);
}

TEST(TagFileLoad, FailureKeepsWhatWasAppendedBeforeAndDropsTheFailingDirectories) {
    PW::TagFile file;
    // "Bad x y" has three words before a brace, which fails the load while S and T are still open.
    // A was already appended to the root and stays; S is lost together with its B and T.
    ASSERT_EQ(file.LoadFromData("Root\n{\nA\nS\n{\nB\nT\n{\nC\nBad x y\n{\n}\n}\n}\n}\n"), 1);
    EXPECT_EQ(Dump(file.GetRoot()), "Root{A()}");
}

TEST(TagFileLoad, FlagsChangeNothing) {
    const std::string text = "Root\n{\nA\n}\n";
    // The four combinations are tried on a text that loads and on an empty one that fails, so
    // `okToFail` is shown not to turn a failure into a success.
    for (bool okToFail : {false, true}) {
        for (bool absolute : {false, true}) {
            PW::TagFile file;
            EXPECT_EQ(file.LoadFromData(text, okToFail, absolute), 0);
            EXPECT_EQ(file.LoadFromData("", okToFail, absolute), 1);
        }
    }
}

// Builds a chain of directories named D, each with one line ahead of the next directory. Nested(2,
// true) gives D { L 0 D { L 1 } }. Without the closing braces the text relies on its end closing
// each open directory.
std::string Nested(std::size_t depth, bool closeBraces) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += "D\n{\nL " + std::to_string(i) + "\n";
    if (closeBraces) {
        for (std::size_t i = 0; i < depth; ++i)
            text += "}\n";
    }
    return text;
}

// Follows the first sub-directory at each level, which is enough for the single chain Nested
// builds. The root counts as 1, and the loop keeps deep trees off the call stack.
std::size_t Depth(const PW::TagDir& root) {
    std::size_t depth = 1;
    const PW::TagDir* dir = &root;
    while (!dir->GetDirs().empty()) {
        dir = dir->GetDirs().front().get();
        ++depth;
    }
    return depth;
}

TEST(TagFileLoad, NestingUpToTheLimitParses) {
    for (bool closed : {true, false}) {
        PW::TagFile file;
        ASSERT_EQ(file.LoadFromData(Nested(PW::TagDir::MAX_NESTING, closed)), 0);
        // The root counts towards the limit, so a text with exactly MAX_NESTING directories, root
        // included, still loads.
        EXPECT_EQ(Depth(file.GetRoot()), PW::TagDir::MAX_NESTING);
    }
}

TEST(TagFileLoad, NestingBeyondTheLimitFailsCleanly) {
    // One past the limit tests the boundary itself, and 200000 tests that a very deep text comes
    // back as an error code and not as a stack overflow.
    for (std::size_t depth : {PW::TagDir::MAX_NESTING + 1, std::size_t{200000}}) {
        for (bool closed : {true, false}) {
            PW::TagFile file;
            EXPECT_EQ(file.LoadFromData(Nested(depth, closed)), 1) << depth;
            // The directories still open at the failure are not added.
            EXPECT_TRUE(file.GetRoot().GetDirs().empty());
            // The root's own line "L 0" was appended before the next directory opened, so it
            // survives the failure.
            EXPECT_EQ(file.GetRoot().GetLines().size(), 1u);
        }
    }
}

TEST(TagFileLoad, DecodesByteOrderMarksAndRepairsBadBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string arg;
    };
    // UTF-16 input is turned into UTF-8, so the code unit 00E9 reads back as the two bytes C3 A9.
    // In the invalid text, the lone FF and the cut-off C3 are each replaced by EF BF BD, the
    // replacement character, and the line break after C3 still ends the line. The UTF-16 literals
    // need the `s` suffix because they contain NUL bytes.
    const Case cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBFR\n{\nA \xC3\xA9\n}", "\xC3\xA9"},
        {"UTF-16 LE", "\xFF\xFER\0\n\0{\0\n\0A\0 \0\xE9\0\n\0}\0"s, "\xC3\xA9"},
        {"UTF-16 BE", "\xFE\xFF\0R\0\n\0{\0\n\0A\0 \0\xE9\0\n\0}"s, "\xC3\xA9"},
        {"invalid UTF-8", "R\n{\nA x\xFFy\xC3\n}", "x\xEF\xBF\xBDy\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        PW::TagFile file;
        ASSERT_EQ(file.LoadFromData(c.bytes), 0) << c.what;
        const PW::TagLine* line = file.GetTag("A");
        ASSERT_NE(line, nullptr) << c.what;
        EXPECT_EQ(line->GetOrgArg(0), c.arg) << c.what;
        // A byte order mark that was not removed would end up in front of this name.
        EXPECT_EQ(file.GetRoot().m_name, "R") << c.what;
    }
}

// Gives each test a directory of its own and puts the resource root back afterwards; a root left
// changed would reach later tests in the same process.
class TagFileDisk : public testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, so the tests of this fixture do not share a
        // directory.
        m_dir = std::filesystem::temp_directory_path() /
                ("tagfile_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir / "anim");
        m_savedRoot = PW::TagFile::GetResourceRoot();
    }
    void TearDown() override {
        PW::TagFile::SetResourceRoot(m_savedRoot);
        std::filesystem::remove_all(m_dir);
    }
    // Binary mode keeps byte order marks and CRLF breaks as given. The stream is a temporary that
    // closes at the end of the statement, so the file is complete before it is loaded.
    void Write(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::filesystem::path m_dir;
    std::filesystem::path m_savedRoot;
};

TEST_F(TagFileDisk, LoadReadsAWholeFileAndFailsOnMissingOnes) {
    // The literal is split after the mark because a hex escape takes in each hex digit that
    // follows, and the A of APPS would become part of \xBF.
    Write(m_dir / "list.txt", "\xEF\xBB\xBF"
                              "APPS\r\n{\r\nAPP a b\r\n}\r\n");
    PW::TagFile file;
    ASSERT_EQ(file.Load((m_dir / "list.txt").string()), 0);
    EXPECT_EQ(Dump(file.GetRoot()), "APPS{APP(a|b)}");
    EXPECT_EQ(file.Load((m_dir / "missing.txt").string()), 1);
    // A directory and an empty path give the same code as a missing file.
    EXPECT_EQ(file.Load(m_dir.string()), 1);
    EXPECT_EQ(file.Load(""), 1);
}

TEST_F(TagFileDisk, ResourceLoadReadsBelowTheResourceRootOnly) {
    Write(m_dir / "anim" / "mascot.txt", "CTRL\n{\nIDLE\n{\nANIM idle\n}\n}\n");
    // This file really exists, so the two names with ".." below are refused for where they lead
    // and not because nothing is there.
    Write(m_dir.parent_path() / "outside.txt", "OUT\n{\n}\n");
    PW::TagFile::SetResourceRoot(m_dir);
    PW::TagFile file;
    ASSERT_EQ(file.ResourceLoad("anim/mascot.txt"), 0);
    EXPECT_EQ(Dump(file.GetRoot()), "CTRL{IDLE{ANIM(idle)}}");
    for (const char* name : {"anim/missing.txt", "anim", "", "../outside.txt", "anim/../../outside.txt"}) {
        EXPECT_EQ(file.ResourceLoad(name), 1) << name;
    }
    // The same file loaded above through its relative name, so only the form of the name can make
    // this fail.
    EXPECT_EQ(file.ResourceLoad((m_dir / "anim" / "mascot.txt").string()), 1) << "absolute names are refused";
    // The file lies beside `m_dir`, where TearDown's remove_all does not reach it.
    std::filesystem::remove(m_dir.parent_path() / "outside.txt");
}

TEST(TagFileResource, HeldResourceLoadsAndNoneLeavesTheTreeAsItWas) {
    PW::TagFile file;
    const std::string text = "CTRL\n{\nA 1\n}\n";
    ASSERT_EQ(file.ResourceLoad(&text), 0);
    // Null gives 1 before anything is emptied, so the line A from the first load is still in the
    // tree.
    EXPECT_EQ(file.ResourceLoad(nullptr), 1);
    EXPECT_EQ(Dump(file.GetRoot()), "CTRL{A(1)}");
}

} // namespace
