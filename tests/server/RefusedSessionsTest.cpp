// RefusedSessions: refused replays kept whole, only the newest few, numbered on across restarts.
#include "api/RefusedSessions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "ServerOptions.h"

namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged, without newline translation. A file that cannot be opened gives an
// empty string, which fails the comparison with the expected text.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Leaves nothing at the returned path, so the caller decides whether a folder or a plain file
// appears there. TEST_TMPDIR has to be set, because a path cannot be made from a null pointer.
fs::path freshDir(const char* name) {
    const fs::path dir = fs::path(std::getenv("TEST_TMPDIR")) / name;
    fs::remove_all(dir);
    return dir;
}

} // namespace

TEST(RefusedSessions, KeepsTheNewestWholeAndNumbersOnAfterARestart) {
    const fs::path dir = freshDir("refused-sessions");
    {
        // With a limit of 2 the third session pushes out the first. The block ends this object
        // before the next one opens the folder, which stands in for a restart.
        server::RefusedSessions kept(dir, 2);
        EXPECT_EQ(kept.keep("first"), (dir / "1.replay").string());
        kept.keep("second");
        kept.keep("third");
    }
    EXPECT_FALSE(fs::exists(dir / "1.replay")) << "beyond the limit the oldest goes";
    EXPECT_EQ(readFile((dir / "2.replay").string()), "second");
    EXPECT_EQ(readFile((dir / "3.replay").string()), "third");
    std::ofstream(dir / "notes.txt") << "not one of ours";
    // The new object takes its count from the folder: 3 is the highest number there, so the next
    // file is 4, and file 2 goes to stay within the limit.
    server::RefusedSessions again(dir, 2);
    EXPECT_EQ(again.keep("fourth"), (dir / "4.replay").string());
    EXPECT_FALSE(fs::exists(dir / "2.replay"));
    EXPECT_TRUE(fs::exists(dir / "notes.txt")) << "files it did not write are left alone";
}

TEST(RefusedSessions, AnUnwritableFolderKeepsNothing) {
    const fs::path file = freshDir("refused-not-a-folder");
    std::ofstream(file) << "a file where the folder should be";
    server::RefusedSessions kept(file, 3);
    // The failure is reported as an empty path instead of an exception.
    EXPECT_EQ(kept.keep("session"), "");
}

TEST(RefusedSessions, TheOptionIsOffByDefaultBoundedAndNeedsAFolder) {
    std::string error;
    const std::vector<std::string> base = {"--listen", "127.0.0.1:0", "--data", "/tmp/x"};
    EXPECT_EQ(server::ServerOptions::parse(base, error)->keepRefused, 0u);
    auto with = base;
    with.insert(with.end(), {"--keep-refused", "5"});
    EXPECT_EQ(server::ServerOptions::parse(with, error)->keepRefused, 5u);
    // This replaces the value "5" at the end of the list, so the number alone makes the options
    // invalid.
    with.back() = "1001";
    EXPECT_FALSE(server::ServerOptions::parse(with, error));
    EXPECT_FALSE(server::ServerOptions::parse(
        {"--listen", "127.0.0.1:0", "--redis", "redis://127.0.0.1:1", "--keep-refused", "3"}, error));
    // The error belongs to the last parse, the one with --redis and no --data folder to keep the
    // sessions in.
    EXPECT_NE(error.find("--data"), std::string::npos) << error;
}
