// Which addresses may leave the game, and the desktop opener started without a shell.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/XdgUrlOpener.h"
#include "engine/runtime/Log.h"

namespace fs = std::filesystem;

namespace {

// Checks which addresses an opener accepts and how the desktop opener starts its program. The
// table runs against a recording opener, so no process is started for it. The fixture runs the
// real opener with a small script in place of the system program; the script writes what it
// received to a file. Children run on their own, so a test calls waitAll before it reads that file
// or lets the directory go.
struct UrlCase {
    const char* name;
    const char* url;
    bool openable;
};

class UrlRule : public ::testing::TestWithParam<UrlCase> {};

// Three effects must agree for each row: the return value, the recorded address and the warning. A
// refusal records nothing and is logged; an accepted address leaves no such warning.
TEST_P(UrlRule, OnlyWebAndStoreAddressesAreOpened) {
    engine::LogCapture log;
    engine::RecordingUrlOpener opener;
    EXPECT_EQ(opener.open(GetParam().url), GetParam().openable);
    EXPECT_EQ(opener.opened.size(), GetParam().openable ? 1u : 0u);
    EXPECT_EQ(log.contains("url: refused to open a non-web address", engine::LogLevel::Warning),
              !GetParam().openable);
}

// The scheme is matched without regard to case, and text with no scheme is refused. An allowed
// scheme is not enough by itself: a space or a line break further on still gets the address
// refused.
INSTANTIATE_TEST_SUITE_P(
    Table, UrlRule,
    ::testing::Values(UrlCase{"Https", "https://play.google.com/store/apps/details?id=com.pexwood.brickloft",
                              true},
                      UrlCase{"Http", "http://example.com/", true},
                      UrlCase{"UpperCaseScheme", "HTTPS://example.com/", true},
                      UrlCase{"StoreLink", "market://details?id=com.pexwood.brickloft", true},
                      UrlCase{"File", "file:///etc/passwd", false},
                      UrlCase{"Javascript", "javascript:alert(1)", false},
                      UrlCase{"Data", "data:text/html,<script>x</script>", false},
                      UrlCase{"Mail", "mailto:someone@example.com", false},
                      UrlCase{"CustomHandler", "steam://run/1", false}, UrlCase{"Option", "--help", false},
                      UrlCase{"Relative", "store/apps", false}, UrlCase{"Empty", "", false},
                      UrlCase{"Spaces", "https://example.com/a b", false},
                      UrlCase{"Newline", "https://example.com/\n--x", false}),
    [](const ::testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

class XdgUrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory carries the test's name, so tests of this fixture do not read each other's
        // output file.
        dir = fs::path(::testing::TempDir()) /
              ("brickloft_opener_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left; an old out.txt would look like a started
        // program.
        fs::remove_all(dir);
        fs::create_directories(dir);
        program = dir / "fake-open";
        // Stands in for xdg-open: writes how many arguments it got, then the first one.
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$#\" > \"$BRICKLOFT_OPENER_OUT\"\n"
                                  "printf '%s' \"$1\" >> \"$BRICKLOFT_OPENER_OUT\"\n";
        ::chmod(program.c_str(), 0755);
        // The script learns its output path from the environment, which the child inherits. The
        // arguments stay free for what is being tested.
        setenv("BRICKLOFT_OPENER_OUT", (dir / "out.txt").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("BRICKLOFT_OPENER_OUT");
        fs::remove_all(dir);
    }
    // Gives an empty string when the file does not exist, so a program that never ran fails the
    // comparison instead of crashing the test.
    std::string output() const {
        std::ifstream in(dir / "out.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    fs::path program;
};

TEST_F(XdgUrlOpenerTest, TheAddressReachesTheOpenerAsOneArgumentUntouchedByAnyShell) {
    // A shell would split this at the semicolon, ampersand and bar, run the part in $( ) and strip
    // the quotes.
    const std::string url = "https://example.com/a;b&c=$(touch%20pwned)'q'|x";
    engine::XdgUrlOpener opener(program.string());
    ASSERT_TRUE(opener.open(url));
    // The child has to finish before its output is read.
    opener.waitAll();
    // A count of 1, then the address byte for byte: neither split into more arguments nor altered.
    EXPECT_EQ(output(), "1\n" + url);
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    // A relative touch would write to the current directory, so that is checked besides the test's
    // own.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(opener.running(), 0u);
}

TEST_F(XdgUrlOpenerTest, ARefusedAddressStartsNothing) {
    engine::LogCapture log;
    engine::XdgUrlOpener opener(program.string());
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    // Would read as an option on the program's command line, so it is refused before anything
    // starts.
    EXPECT_FALSE(opener.open("-x"));
    EXPECT_EQ(opener.running(), 0u);
    EXPECT_FALSE(fs::exists(dir / "out.txt"));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 2u);
}

TEST_F(XdgUrlOpenerTest, AMissingOpenerIsAWarningNotACrash) {
    engine::LogCapture log;
    engine::XdgUrlOpener opener((dir / "no-such-program").string());
    // The failed start is known by the time open returns: it answers false and counts no running
    // child.
    EXPECT_FALSE(opener.open("https://example.com/"));
    EXPECT_EQ(opener.running(), 0u);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
}

TEST_F(XdgUrlOpenerTest, FinishedChildrenAreReapedAtTheNextCall) {
    engine::XdgUrlOpener opener(program.string());
    ASSERT_TRUE(opener.open("https://example.com/1"));
    // Waits at most five seconds, so a script that never writes cannot hang the test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(dir / "out.txt") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The file appears while the script is still running, so it gets a little longer to exit. Only
    // an exited child can be reaped by the next open.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(opener.open("https://example.com/2"));
    // The second child may be running or already done, so 0 and 1 are both right; 2 would mean the
    // first is still counted.
    EXPECT_LE(opener.running(), 1u) << "the first child was reaped";
    opener.waitAll();
}

} // namespace
