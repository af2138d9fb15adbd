// Whole sessions recorded and replayed through the game host, in this process and by the shipped
// binary in fresh processes: the same summary and the same stored values, every time.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "../promo/PromoTestKit.h"
#include "GameHost.h"
#include "GameMain.h"
#include "GameStateDigest.h"
#include "ReplayOptions.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayWriter.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "support/LoopbackServer.h"
#include "support/ShellCommand.h"

namespace fs = std::filesystem;

namespace {

/// The summary without what is allowed to differ between equal runs (wall time) or is about the
/// replay itself.
std::string played(const std::string& summary) {
    // The first pattern takes the comma after its field and the second the comma before, so the
    // remaining fields stay properly separated. Static, so each pattern is compiled once.
    static const std::regex timing(R"("frame_us_median":[0-9.]+,)");
    static const std::regex verdict(R"(,"replay":"[a-z]+")");
    std::string line = std::regex_replace(summary, timing, "");
    line = std::regex_replace(line, verdict, "");
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// Gives -1 for a missing key, which fails the "at least" checks on a single count. The 3 skips the
// two quotes and the colon: for "runs" the number starts 7 characters after the match. stoll stops
// at the first character that is no digit.
long long number(const std::string& summary, const std::string& key) {
    const std::size_t at = summary.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::stoll(summary.substr(at + key.size() + 3));
}

// Keeps only the lines meant for the player; the tests print them when an exit code is not the
// expected one.
std::string playerLines(const engine::LogCapture& log) {
    std::string out;
    for (const engine::LogLine& line : log.lines())
        if (line.audience == engine::LogAudience::Player) out += line.text + "\n";
    return out;
}

struct Outcome {
    // Stays -1 if the session never ran, so it cannot be taken for success.
    int code = -1;
    std::string summary;
    std::string errors;
    engine::PreferenceEntries stored; ///< the store once the host is gone
};

/// A returning player: coins to spend, a few launches behind them (the rate prompt is near).
void returningPlayer(engine::PreferenceStore& prefs) {
    prefs.setInt("Coins", 260);
    prefs.setInt("RunApp", 3);
    prefs.setInt("TopScore", 9);
}

// record() writes a session to the fixture's file and replay() plays that same file; the tests
// compare the two Outcomes. A test must therefore record before it replays, and a second record()
// in one test would write to the same path.
class Replays : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Log::setEnabled(true); // the boot switched it off
        fs::remove_all(dir);
    }

    CommandLine autoplay() const {
        CommandLine options;
        options.headless = true;
        options.autoplay = true;
        options.autoplayError = 2.0f; // short runs: several lose pages, adverts, videos
        options.frames = 2400;
        options.seed = 3;
        return options;
    }

    // Without a play callback the host runs the session the options ask for and prints its
    // summary. With one, the callback ticks the host itself, so the session has to be ended here
    // before the summary is taken.
    Outcome record(const CommandLine& options, const std::function<void(GameHost&)>& play = {},
                   bool fullscreenPlayer = false) {
        std::string error;
        auto writer = engine::ReplayWriter::open(file, error);
        // EXPECT and not ASSERT, here and in replay(): ASSERT returns without a value, which a
        // function returning an Outcome does not allow.
        EXPECT_TRUE(writer) << error;
        engine::MemoryPreferenceStore prefs;
        returningPlayer(prefs);
        if (fullscreenPlayer) prefs.setInt("FULLSCREEN", 1);
        Outcome o;
        {
            // Declared before the host, so the capture is in place while the host starts up and
            // outlives it.
            engine::LogCapture log;
            // The host gets plain pointers to the store and the writer; both are declared outside
            // this block and so outlive it.
            GameHost host(options, {.prefs = &prefs}, {.record = writer.get()});
            std::ostringstream out;
            if (play) {
                play(host);
                o.code = host.endSession();
                o.summary = host.summary();
            } else {
                o.code = host.runAsAsked(out);
                o.summary = out.str();
            }
            o.errors = playerLines(log);
        }
        // Read after the block has destroyed the host, so values stored during its shutdown count
        // too.
        o.stored = prefs.entries();
        return o;
    }

    Outcome replay() {
        std::string error;
        const auto recording = engine::ReplayFile::load(file, error);
        EXPECT_TRUE(recording) << error;
        // The empty Outcome has code -1, so the caller's check for 0 fails as well.
        if (!recording) return {};
        CommandLine options;
        options.headless = true;
        options.replay = file.string();
        // The recorded flags are laid over the headless options, so the host is built with the
        // play settings of the session and not with the defaults.
        EXPECT_TRUE(ReplayOptions::apply(*recording, options, error)) << error;
        engine::MemoryPreferenceStore prefs;
        prefs.setInt("Coins", 99999); // whatever a store held before, the replay starts as recorded
        Outcome o;
        {
            engine::LogCapture log;
            GameHost host(options, {.prefs = &prefs}, {.replay = &*recording});
            std::ostringstream out;
            o.code = host.runAsAsked(out);
            o.summary = out.str();
            o.errors = playerLines(log);
        }
        o.stored = prefs.entries();
        return o;
    }

    // Named after the running test, so tests running side by side do not share files. It must stay
    // declared before file, whose initialiser uses it.
    fs::path dir =
        fs::path(::testing::TempDir()) /
        (std::string("brickloft_replays_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The comma expression creates the directory first and then yields the path inside it.
    fs::path file = (fs::create_directories(dir), dir / "session.replay");
};

TEST_F(Replays, AnAutoplayedSessionReplaysTwiceToTheSameSummaryAndStoredValues) {
    const Outcome recorded = record(autoplay());
    ASSERT_EQ(recorded.code, 0) << recorded.errors;
    EXPECT_GE(number(recorded.summary, "runs"), 3) << recorded.summary;
    EXPECT_GE(number(recorded.summary, "interstitials") + number(recorded.summary, "rewarded"), 1)
        << "the adverts came with their default timing: " << recorded.summary;
    // The second pass shows that replaying leaves the recording and the process fit for another
    // replay.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        const Outcome again = replay();
        EXPECT_EQ(again.code, 0) << again.errors;
        EXPECT_NE(again.summary.find("\"replay\":\"match\""), std::string::npos) << again.summary;
        // played() drops the wall time and the verdict, the parts in which a recording and its
        // replay may differ.
        EXPECT_EQ(played(again.summary), played(recorded.summary));
        EXPECT_EQ(again.stored, recorded.stored);
    }
}

/// Watches a file for being opened or read (inotify), from construction on.
class OpenWatch {
public:
    // Non-blocking, so that touched() returns at once when nothing has happened; a blocking read
    // would wait for an event forever.
    explicit OpenWatch(const fs::path& file) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(m_fd, 0);
        EXPECT_GE(inotify_add_watch(m_fd, file.c_str(), IN_OPEN | IN_ACCESS), 0);
    }
    ~OpenWatch() { close(m_fd); }
    bool touched() const {
        // Aligned for the event structure the kernel writes, and large enough for many events.
        // Reading takes the events off the queue, so a later call reports only newer ones.
        alignas(inotify_event) char buffer[4096];
        return read(m_fd, buffer, sizeof buffer) > 0;
    }

private:
    int m_fd;
};

// Runs the session with real sources, then changes the local file and replays. An unchanged
// result, an unchanged request count and an untouched file together show that the answers came
// from the recording.
TEST_F(Replays, AReplayAnswersTheSessionsFetchesItselfAndReachesNothingOutside) {
    // The session fetched its remote configuration from a local file and its promotion from a
    // loopback host: both answers went into the recording.
    const fs::path config = dir / "remote.json";
    std::ofstream(config) << R"({"VIDEO_REWARDED_COINS": 77, "ads_i_max": 4, "ads_i_min": 2})";
    test::LoopbackServer server;
    promotest::serveSample(server);
    CommandLine options = autoplay();
    options.remoteConfig = "file://" + config.string();
    options.promoUrl = server.url("");
    const Outcome recorded = record(options);
    ASSERT_EQ(recorded.code, 0) << recorded.errors;
    // Taken before the replay, to be compared with the server's count after it.
    const int fetched = server.requests();
    EXPECT_GE(fetched, 1) << "the list, then the pictures one by one as they come";
    std::string error;
    // The local name hides the fixture's path, hence this->file.
    const auto file = engine::ReplayFile::load(this->file, error);
    ASSERT_TRUE(file) << error;
    // The configuration and the list come within the first seconds; a picture asked for near the
    // session's end may still be on its way when the session stops, and is then not in it.
    EXPECT_GE(file->answers.size(), 2u) << "the configuration and the list";
    // The 1 is the configuration, which comes from a local file and is not counted by the server:
    // with 3 requests there are at most 4 answers.
    EXPECT_LE(file->answers.size(), static_cast<std::size_t>(1 + fetched)) << "one answer per request";

    // Replayed, it opens and fetches nothing: the file and the host may say anything now.
    std::ofstream(config) << R"({"ads_i_max": 900})";
    // Must come after the rewrite above, whose own opening of the file would otherwise be seen as
    // a touch.
    const OpenWatch watch(config);
    const Outcome again = replay();
    EXPECT_EQ(again.code, 0) << again.errors;
    EXPECT_NE(again.summary.find("\"replay\":\"match\""), std::string::npos) << again.summary << again.errors;
    EXPECT_EQ(played(again.summary), played(recorded.summary));
    EXPECT_EQ(again.stored, recorded.stored);
    EXPECT_EQ(server.requests(), fetched) << "the replay fetched from the host its options name";
    EXPECT_FALSE(watch.touched()) << "the replay opened the file its options name";
}

TEST_F(Replays, TwoRunsInOneProcessAreTheSameFrameForFrame) {
    // Nothing a run leaves behind in the process (the particles' seeds, the networks' threads)
    // may change the next one: the game's state is compared at every frame.
    std::vector<std::vector<std::uint64_t>> digests;
    for (int run = 0; run < 2; ++run) {
        CommandLine options = autoplay();
        // Each run gets its own data directory, so the second cannot pick up files the first left
        // there.
        options.dataDir = (dir / ("run" + std::to_string(run))).string();
        engine::MemoryPreferenceStore prefs;
        returningPlayer(prefs);
        GameHost host(options, {.prefs = &prefs});
        host.addBotsIfAsked();
        // The reference holds only until the next emplace_back may move the vectors, so it is not
        // used beyond this pass of the loop.
        std::vector<std::uint64_t>& frames = digests.emplace_back();
        for (std::uint64_t f = 0; f < options.frames; ++f) {
            // The digest is taken after the tick, so index 0 holds the state after frame 1; the
            // failure message adds 1 for that reason.
            host.tick();
            frames.push_back(GameStateDigest::of(host.world()));
        }
    }
    ASSERT_EQ(digests[0].size(), digests[1].size());
    for (std::size_t f = 0; f < digests[0].size(); ++f)
        ASSERT_EQ(digests[0][f], digests[1][f]) << "the runs part at frame " << f + 1;
}

TEST_F(Replays, APlayersTapsAreRecordedWithTheirFramesAndPlayedBack) {
    CommandLine options;
    options.headless = true;
    const Outcome recorded = record(options, [](GameHost& host) {
        // Taps from outside the game, between frames, as a platform gives them: start a run at
        // frame 420, then drop a tile every 37 frames.
        for (int frame = 1; frame <= 1500; ++frame) {
            // 420 is no multiple of 37, so the starting tap stands apart from the drops. The first
            // drop after 460 falls on frame 481, the last on 1480.
            if (frame == 420 || (frame > 460 && frame % 37 == 0))
                engine::Input::injectTap({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.3f});
            // The tap is injected before the tick of the same number, so the recording must file
            // it under that frame.
            host.tick();
        }
    });
    ASSERT_EQ(recorded.code, 0) << recorded.errors;
    EXPECT_GT(number(recorded.summary, "score") + number(recorded.summary, "runs"), 0)
        << "the taps played: " << recorded.summary;

    std::string error;
    const auto file = engine::ReplayFile::load(this->file, error);
    ASSERT_TRUE(file) << error;
    // No frame count was set in the options: the length comes from the ticks the callback made.
    EXPECT_EQ(file->frames, 1500u);
    std::size_t presses = 0;
    for (const engine::ReplayRecord& r : file->records)
        if (r.kind == engine::ReplayRecord::Kind::Input && r.input.type == engine::InputEvent::Type::Down) {
            // The test reads as exact frame numbers: a tap filed one frame early or late would fit
            // neither condition.
            EXPECT_TRUE(r.frame == 420 || r.frame % 37 == 0) << r.frame << ": the frame the tap was given to";
            ++presses;
        }
    // One starting tap plus the multiples of 37 above 460 and up to 1500: 40 - 12 = 28, so 29
    // presses.
    EXPECT_EQ(presses, 1u + (1500 / 37 - 460 / 37));
    ASSERT_NE(file->option("autoplay"), nullptr);
    // A flag that is off is written too, as "0", rather than left out.
    EXPECT_EQ(*file->option("autoplay"), "0");
    // These are the values from returningPlayer(), as they stood before play changed any of them.
    EXPECT_EQ(file->prefs, (engine::PreferenceEntries{{"Coins", 260}, {"RunApp", 3}, {"TopScore", 9}}));

    const Outcome again = replay();
    EXPECT_EQ(again.code, 0) << again.errors;
    EXPECT_EQ(played(again.summary), played(recorded.summary));
    EXPECT_EQ(again.stored, recorded.stored);
}

TEST_F(Replays, TheWindowsFullscreenChoiceIsNoPartOfASession) {
    CommandLine options;
    options.headless = true;
    options.frames = 30;
    // The last argument puts FULLSCREEN into the store before the host starts, so there is
    // something to leave out.
    const Outcome recorded = record(options, {}, true);
    ASSERT_EQ(recorded.code, 0) << recorded.errors;
    std::string error;
    const auto file = engine::ReplayFile::load(this->file, error);
    ASSERT_TRUE(file) << error;
    for (const auto& [key, value] : file->prefs)
        EXPECT_NE(key, "FULLSCREEN");
    // The closing values are checked as well, since the key is still in the store the session ran
    // on.
    for (const auto& [key, value] : file->finalPrefs)
        EXPECT_NE(key, "FULLSCREEN");
    const Outcome again = replay();
    EXPECT_EQ(again.code, 0) << again.errors;
    EXPECT_NE(again.summary.find("\"replay\":\"match\""), std::string::npos) << again.summary;
}

// --- the shipped binary, one process per run ----------------------------------------------------

struct Ran {
    int status = -1;
    std::string out; ///< stdout
    std::string err; ///< stderr
    /// The summary: the last line of stdout.
    std::string summary() const {
        // Trailing newlines are skipped first, or the last line would come out empty. For "a\nb\n"
        // end is 2 and the newline before it is at 1, which gives "b". With no earlier newline the
        // whole output is the line.
        const std::size_t end = out.find_last_not_of('\n');
        if (end == std::string::npos) return {};
        const std::size_t begin = out.rfind('\n', end);
        return out.substr(begin == std::string::npos ? 0 : begin + 1,
                          end + 1 - (begin == std::string::npos ? 0 : begin + 1));
    }
};

// Keeps spaces and shell signs in a path literal; the path itself must hold no single quote.
std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// The environment text goes in front of the program as shell assignments, so it applies to this
// run only. Errors go to a file in scratch, which keeps them out of the captured output that
// summary() reads; the directory must already exist, and the next run there overwrites the file.
Ran brickloft(const std::string& args, const fs::path& scratch, const std::string& environment = {}) {
    const fs::path errFile = scratch / "stderr.txt";
    const std::string command = environment + " " + quoted(fs::path(BRICKLOFT_BINARY_DIR) / "brickloft") +
                                " " + args + " 2>" + quoted(errFile);
    test_support::ShellResult shell = test_support::runShell(command);
    Ran r;
    r.status = shell.status;
    r.out = std::move(shell.output);
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

TEST_F(Replays, TwoProcessesWithTheSameSeedAndDefaultAdTimingPlayTheSameRun) {
    const std::string flags = "--headless --autoplay --autoplay-error 2 --frames 2400 --seed 3";
    // Separate data directories: with a shared one the second process would start from the values
    // the first had stored.
    const Ran first = brickloft(flags + " --data-dir " + quoted(dir / "first"), dir);
    const Ran second = brickloft(flags + " --data-dir " + quoted(dir / "second"), dir);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(played(first.summary()), played(second.summary()));
    EXPECT_GE(number(first.summary(), "interstitials") + number(first.summary(), "rewarded"), 1)
        << first.summary();
}

TEST_F(Replays, ARecordingReplaysInFreshProcessesToTheSameSummaryAndStoredValues) {
    const Ran recorded =
        brickloft("--headless --autoplay --autoplay-error 2 --frames 2400 --seed 5 --data-dir " +
                      quoted(dir / "data") + " --record " + quoted(file),
                  dir);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    std::string error;
    const auto session = engine::ReplayFile::load(file, error);
    ASSERT_TRUE(session) << error;
    // Guards the check below: a match over stored values would mean little if the recording held
    // none.
    EXPECT_GE(session->finalPrefs.size(), 3u) << "the stored values at the end are in the file";
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        // Only the recording is passed; seed, length and play flags have to come from it.
        const Ran again = brickloft("--headless --replay " + quoted(file), dir);
        EXPECT_EQ(again.status, 0) << again.err;
        // "match": every digest on the way, the final one and every stored value were as recorded.
        EXPECT_NE(again.summary().find("\"replay\":\"match\""), std::string::npos) << again.summary();
        EXPECT_EQ(played(again.summary()), played(recorded.summary()));
    }
}

TEST_F(Replays, AReplayOfABuildThatPlaysDifferentlySaysWhereAndFails) {
    // 700 frames, so that the recording reaches the digest at frame 600 that is altered below.
    ASSERT_EQ(brickloft("--headless --autoplay --frames 700 --data-dir " + quoted(dir / "data") +
                            " --record " + quoted(file),
                        dir)
                  .status,
              0);
    // The same file as another build would play it: one digest on the way differs.
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The leading newline ties the match to the start of a line, so a frame number merely ending
    // in 600 is not taken.
    const std::size_t at = text.find("\n600 digest ");
    ASSERT_NE(at, std::string::npos) << text;
    // The searched text is 12 characters long, so this is the first digit of the digest. The swap
    // changes it whatever it was: 0 becomes 1 and anything else becomes 0.
    char& digit = text[at + 12];
    digit = digit == '0' ? '1' : '0';
    std::ofstream(file, std::ios::trunc) << text;

    const Ran again = brickloft("--headless --replay " + quoted(file), dir);
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(
        again.err.find("does not match this build: the game's state differs from the recording at frame 600"),
        std::string::npos)
        << again.err;
    EXPECT_NE(again.summary().find("\"replay\":\"diverged\""), std::string::npos) << again.summary();
    // The recording has 700 frames, so this count shows that the replay ended right after the
    // mismatch and did not play on to the end.
    EXPECT_EQ(number(again.summary(), "frames"), 601) << "it stops there";
}

TEST_F(Replays, TheBenchmarksReferenceSessionStillPlaysAsRecorded) {
    // Read from the source tree and not recorded here, so it holds the game to how it played when
    // that file was made; the other tests compare a build only with itself.
    const fs::path reference = fs::path(BRICKLOFT_SOURCE_DIR) / "bench" / "reference-200.replay";
    const Ran again = brickloft("--headless --replay " + quoted(reference), dir);
    EXPECT_EQ(again.status, 0)
        << again.err
        << "\nThe game plays differently now: if that is meant, record the reference again "
           "(README, Benchmarks).";
    EXPECT_NE(again.summary().find("\"replay\":\"match\""), std::string::npos) << again.summary();
    EXPECT_EQ(number(again.summary(), "score"), 200) << again.summary();
}

TEST_F(Replays, ABadReplayFileIsAClearErrorBeforeAnythingRuns) {
    // The header is well formed except for the unknown option, so that option is what the error
    // must name.
    std::ofstream(file)
        << "brickloft-replay 1\nbuild 0.1.0\nseed 1\nstep 0.016666668\noption warp 9\nevents\n"
           "end 10 0000000000000000 0\n";
    Ran r = brickloft("--headless --replay " + quoted(file), dir);
    // Status 2 means the file was refused before play; a replay that ran and diverged ends with 1.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot replay"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the option 'warp' is not one this build knows"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "no summary: nothing ran";

    // Breaks off after an event, as a recording cut short would. Without the end line the file is
    // refused, although each line in it can be read.
    std::ofstream(file, std::ios::trunc)
        << "brickloft-replay 1\nbuild 0.1.0\nseed 1\nstep 0.016666668\nevents\n12 held\n";
    r = brickloft("--headless --replay " + quoted(file), dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("truncated: no end line"), std::string::npos) << r.err;
}

// Recording and screenshot are asked for together: the screenshot fails, and the recording must
// still be closed properly and its path told to the player.
TEST_F(Replays, ARunThatEndsWithAnErrorSaysWhereTheReplayOfTheSessionIs) {
    // A screenshot asked for where no GL display can be had: the run ends with an error.
    const Ran r = brickloft("--headless --frames 30 --data-dir " + quoted(dir / "data") + " --screenshot " +
                                quoted(dir / "shot.png") + " --record " + quoted(file),
                            dir, "SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--screenshot needs a GL display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the replay of this session is in " + file.string()), std::string::npos) << r.err;
    std::string error;
    const auto session = engine::ReplayFile::load(file, error);
    ASSERT_TRUE(session) << "the replay is complete: " << error;
    // The error came before the first frame, so the recording is empty but whole: it loads, which
    // a file without its end line would not.
    EXPECT_EQ(session->frames, 0u);
}

} // namespace
