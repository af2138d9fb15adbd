// The shipped game as a process: two copies on one data folder, quit signals, refused runs.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::ChildExit;
using test_support::ChildProcess;
using test_support::waitUntil;

const std::string kGame = BRICKLOFT_GAME_BINARY;
constexpr auto kPatience = 120s; // the sanitizer build plays slowly on a busy machine

/// A folder of the test's own for data and captured output.
class Scratch {
public:
    Scratch() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::path(testing::TempDir()) / (std::string("brickloft_process_") + test->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
    }
    ~Scratch() { fs::remove_all(m_dir); }
    const fs::path& dir() const { return m_dir; }
    fs::path data() const { return m_dir / "data"; }
    fs::path prefs() const { return data() / "prefs.sqlite3"; }

private:
    fs::path m_dir;
};

std::vector<std::string> autoplay(const fs::path& data, const std::string& frames) {
    return {"--headless", "--autoplay", "--ad-load-seconds", "0",
            "--frames",   frames,       "--data-dir",        data.string()};
}

/// One stored int, read the way another program would while the game runs.
std::optional<long long> storedInt(const fs::path& file, const char* key) {
    if (!fs::exists(file)) return std::nullopt;
    sqlite3* db = nullptr;
    std::optional<long long> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

/// A number of the summary line (the last line of a run's output), or -1.
long long summaryNumber(const std::string& out, const std::string& key) {
    const std::size_t at = out.rfind("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::stoll(out.substr(at + key.size() + 3));
}

bool coinsStored(const Scratch& s) {
    const std::optional<long long> coins = storedInt(s.prefs(), "Coins");
    return coins && *coins > 0;
}

/// The run's stored values match what it reported on quitting.
void expectSavedAsReported(const Scratch& s, const std::string& out) {
    ASSERT_GE(summaryNumber(out, "coins"), 0) << out;
    // The summary counts the coins still flying; they are credited on the way out.
    EXPECT_EQ(storedInt(s.prefs(), "Coins").value_or(-1), summaryNumber(out, "coins"));
    EXPECT_EQ(storedInt(s.prefs(), "TopScore").value_or(0), summaryNumber(out, "best"));
}

struct Loop {
    const char* name;
    bool headless; ///< else a window (on SDL's offscreen driver here), frames paced in real time
};

void PrintTo(const Loop& l, std::ostream* out) {
    *out << l.name;
}

class QuitSignalTest : public testing::TestWithParam<Loop> {};

TEST_P(QuitSignalTest, SigtermMidRunEndsCleanlyAndKeepsWhatWasEarned) {
    Scratch s;
    std::vector<std::string> args = autoplay(s.data(), "0");
    if (!GetParam().headless) args.erase(args.begin()); // no --headless
    ChildProcess game(kGame, args, s.dir(), "game",
                      {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_TRUE(waitUntil([&] { return coinsStored(s); }, kPatience)) << game.err();
    game.signal(SIGTERM);
    const std::optional<ChildExit> end = game.wait(kPatience);
    ASSERT_TRUE(end) << "SIGTERM was ignored";
    EXPECT_TRUE(end->exited && end->code == 0) << *end << "\n" << game.err();
    const std::string out = game.out();
    EXPECT_NE(out.find("{\"frames\":"), std::string::npos) << "no summary line: " << out;
    EXPECT_GT(summaryNumber(out, "frames"), 0);
    EXPECT_NE(game.err().find("SIGTERM: stopped after"), std::string::npos) << game.err();
    expectSavedAsReported(s, out);
    EXPECT_EQ(storedInt(s.prefs(), "RunApp"), 1);
}

TEST(QuitSignal, AFifoAsRemoteConfigurationNeitherBlocksTheGameNorItsSigterm) {
    Scratch s;
    const fs::path fifo = s.dir() / "remote.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> args = autoplay(s.data(), "0");
    args.insert(args.end(), {"--remote-config", "file://" + fifo.string()});
    ChildProcess game(kGame, args, s.dir(), "game", {"ASAN_OPTIONS=detect_leaks=0"});
    // Coins stored: the frames go on (a read of the FIFO on the main thread would hold the first).
    ASSERT_TRUE(waitUntil([&] { return coinsStored(s); }, kPatience)) << game.err();
    game.signal(SIGTERM);
    const std::optional<ChildExit> end = game.wait(1s);
    ASSERT_TRUE(end) << "still running a second after SIGTERM";
    EXPECT_TRUE(end->exited && end->code == 0) << *end << "\n" << game.err();
}

INSTANTIATE_TEST_SUITE_P(Loops, QuitSignalTest,
                         testing::Values(Loop{"Headless", true}, Loop{"Windowed", false}),
                         [](const testing::TestParamInfo<Loop>& info) { return info.param.name; });

TEST(GameProcessTest, ASecondCopyOnTheSameFolderIsRefusedAndLowersNothing) {
    Scratch s;
    ChildProcess first(kGame, autoplay(s.data(), "0"), s.dir(), "first");
    ASSERT_TRUE(waitUntil([&] { return coinsStored(s); }, kPatience)) << first.err();

    ChildProcess second(kGame, autoplay(s.data(), "600"), s.dir(), "second");
    const std::optional<ChildExit> refused = second.wait(kPatience);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->exited && refused->code == 3) << *refused;
    const std::string err = second.err();
    EXPECT_NE(err.find("already running with the data folder " + s.data().string()), std::string::npos)
        << err;
    EXPECT_NE(err.find("process " + std::to_string(first.pid())), std::string::npos) << err;
    EXPECT_EQ(second.out(), "") << "the second copy must not play";

    first.signal(SIGINT); // Ctrl-C in its terminal
    const std::optional<ChildExit> end = first.wait(kPatience);
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->exited && end->code == 0) << *end << "\n" << first.err();
    expectSavedAsReported(s, first.out());
    EXPECT_EQ(storedInt(s.prefs(), "RunApp"), 1) << "only the first copy counted a launch";
}

// Two copies started at the same moment on a folder that has no save file yet: one plays, one is
// refused, and nothing is moved aside as damaged.
TEST(GameProcessTest, TwoCopiesStartedTogetherOnANewFolder) {
    Scratch s;
    ChildProcess a(kGame, autoplay(s.data(), "0"), s.dir(), "a");
    ChildProcess b(kGame, autoplay(s.data(), "0"), s.dir(), "b");
    std::optional<ChildExit> aEnd, bEnd;
    ASSERT_TRUE(waitUntil(
        [&] {
            aEnd = a.wait(0ms);
            bEnd = b.wait(0ms);
            return aEnd || bEnd;
        },
        kPatience));
    ChildProcess& refused = aEnd ? a : b;
    ChildProcess& playing = aEnd ? b : a;
    const ChildExit refusal = aEnd ? *aEnd : *bEnd;
    EXPECT_TRUE(refusal.exited && refusal.code == 3) << refusal << "\n" << refused.err();
    ASSERT_TRUE(waitUntil([&] { return coinsStored(s); }, kPatience)) << playing.err();
    playing.signal(SIGTERM);
    const std::optional<ChildExit> end = playing.wait(kPatience);
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->exited && end->code == 0) << *end << "\n" << playing.err();
    for (const auto& entry : fs::directory_iterator(s.data()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
    expectSavedAsReported(s, playing.out());
}

/// Runs the game should refuse: a non-zero exit with the reason on stderr, and no picture.
struct RefusedRun {
    const char* name;
    std::vector<std::string> args; ///< "DATA" and "SHOT" stand for the test's folder and picture
    std::vector<std::string> environment;
    int exitCode;
    const char* errorMentions;
};

void PrintTo(const RefusedRun& c, std::ostream* out) {
    *out << c.name;
}

const RefusedRun kRefusedRuns[] = {
    {"ScreenshotIntoAMissingFolder",
     {"--headless", "--frames", "2", "--screenshot", "DATA/no/such/shot.png"},
     {},
     1,
     "does not exist"},
    {"ScreenshotOntoAFolder", {"--headless", "--frames", "2", "--screenshot", "DATA"}, {}, 1, "is a folder"},
    // SDL's dummy video driver has no GL: the null renderer's flat picture would be a lie.
    {"ScreenshotWithoutGl",
     {"--headless", "--frames", "2", "--screenshot", "SHOT"},
     {"SDL_VIDEODRIVER=dummy"},
     1,
     "needs a GL display"},
    {"EmptyDataDir", {"--headless", "--frames", "2", "--data-dir", ""}, {}, 2, "--data-dir needs a folder"},
    {"FramesTooLarge", {"--headless", "--frames", "99999999999999999999"}, {}, 2, "too large"},
};

class RefusedRunTest : public testing::TestWithParam<RefusedRun> {};

TEST_P(RefusedRunTest, ExitsNonZeroAndSaysWhy) {
    Scratch s;
    const fs::path shot = s.dir() / "shot.png";
    std::vector<std::string> args;
    for (std::string a : GetParam().args) {
        if (a.starts_with("DATA")) a = s.data().string() + a.substr(4);
        if (a == "SHOT") a = shot.string();
        args.push_back(a);
    }
    if (std::find(args.begin(), args.end(), "--data-dir") == args.end()) {
        args.push_back("--data-dir");
        args.push_back(s.data().string());
    }
    std::vector<std::string> environment = GetParam().environment;
    environment.push_back("ASAN_OPTIONS=detect_leaks=0"); // the GL driver keeps memory to the end
    ChildProcess game(kGame, args, s.dir(), "game", environment);
    const std::optional<ChildExit> end = game.wait(kPatience);
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->exited && end->code == GetParam().exitCode) << *end << "\n" << game.err();
    EXPECT_NE(game.err().find(GetParam().errorMentions), std::string::npos) << game.err();
    EXPECT_FALSE(fs::exists(shot));
}

INSTANTIATE_TEST_SUITE_P(Runs, RefusedRunTest, testing::ValuesIn(kRefusedRuns),
                         [](const testing::TestParamInfo<RefusedRun>& info) { return info.param.name; });

// A picture that cannot be written when the run ends (here: /proc takes no new files, not even from
// root) fails the run after the fact, with the reason.
TEST(GameProcessTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    Scratch s;
    ChildProcess game(kGame,
                      {"--headless", "--frames", "3", "--screenshot", "/proc/brickloft-shot.png",
                       "--data-dir", s.data().string()},
                      s.dir(), "game", {"ASAN_OPTIONS=detect_leaks=0"});
    const std::optional<ChildExit> end = game.wait(kPatience);
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->exited && end->code == 1) << *end << "\n" << game.err();
    const std::string err = game.err();
    if (err.find("needs a GL display") != std::string::npos) GTEST_SKIP() << "no GL here: " << err;
    EXPECT_NE(err.find("screenshot: cannot write /proc/brickloft-shot.png"), std::string::npos) << err;
}

} // namespace
