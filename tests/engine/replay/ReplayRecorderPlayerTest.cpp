// Recording and replaying a session on the bare loop: what is written, what is played back, and a
// state that stops matching.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/host/App.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/ReplayWriter.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace {

/// The game's own hands (like the autoplay bot): taps in its lateUpdate of frame 3. Notes the
/// frames in which a press arrived.
class Hands : public engine::Behaviour<Hands> {
public:
    // Not owned. It has to be set before the first tick, as update() uses it unchecked, and the
    // vector has to outlive the world; the tests declare it first for that reason.
    std::vector<std::uint64_t>* presses = nullptr;
    void update() override {
        if (engine::Input::getMouseButtonDown(0)) presses->push_back(engine::Time::frameCount());
    }
    void lateUpdate() override {
        // Injected after this frame's update() has run, so the press is first seen by the update
        // of frame 4.
        if (engine::Time::frameCount() == 3) engine::Input::injectTap({5, 5});
    }
};

/// A platform that hands out a slow frame now and then and holds the game once.
class Platform : public engine::HeadlessBackend {
public:
    // Counts its calls, one per frame: frames 4, 8, 12 and so on take 0.05 s, the rest a sixtieth.
    float frameDelta() override { return ++m_frames % 4 == 0 ? 0.05f : 1.0f / 60.0f; }
    // True from the seventh call of frameDelta() until the eighth, so the game is held for frame 7
    // alone.
    bool paused() const override { return m_frames == 7; }

private:
    int m_frames = 0;
};

// With a digest every 300 frames this is 601, one frame past the second digest.
constexpr std::uint64_t kFrames = 2 * engine::ReplayRecorder::kDigestEvery + 1;

class ReplayRecorderPlayer : public ::testing::Test {
protected:
    // Clock, input and screen are shared by the whole process. The tests call this again before a
    // replay, so that it starts from the same state as the recording.
    void SetUp() override {
        engine::Time::reset();
        engine::Input::reset();
        engine::Screen::setSize(720, 1280);
    }
    void TearDown() override { std::filesystem::remove(path); }

    /// What the digest folds in: the frame and the presses seen so far.
    std::uint64_t digest(const std::vector<std::uint64_t>& presses) const {
        // The time goes in as whole microseconds, so a frame of a different length changes the
        // digest even when the presses agree.
        std::uint64_t h =
            engine::Time::frameCount() * 1000003u + static_cast<std::uint64_t>(engine::Time::time() * 1e6);
        for (const std::uint64_t p : presses)
            h = h * 31u + p;
        return h + tamper;
    }

    /// The session: the game's hands, a test's tap between frames 4 and 5, a resize at frame 9.
    /// With `crash` the process ends after the frames the way a crash ends it: the file still
    /// open, nothing buffered written, no destructor run.
    std::vector<std::uint64_t> record(std::uint64_t frames = kFrames, bool crash = false) {
        std::string error;
        auto writer = engine::ReplayWriter::open(path, error);
        EXPECT_TRUE(writer) << error;
        engine::ReplayFile header;
        header.build = "test";
        writer->begin(header);
        std::vector<std::uint64_t> presses;
        Platform platform;
        // The recorder stands between the platform and the app. It keeps a reference to the digest
        // function's surroundings, so the presses are declared before it.
        engine::ReplayRecorder recorder(
            platform, *writer, [&] { return digest(presses); }, 1.0f / 60.0f);
        engine::World world;
        world.createNode("hands")->addComponent<Hands>()->presses = &presses;
        engine::App app(world, recorder);
        // The recorder takes part twice, as the app's backend and as a system in its loop. It is
        // added by address and, being declared earlier, outlives the app.
        app.addSystem(&recorder);
        for (std::uint64_t frame = 1; frame <= frames; ++frame) {
            // Injected between ticks, so it counts as input from outside and is written to the
            // file, unlike the tap the game makes for itself.
            if (frame == 5) engine::Input::injectTap({100, 200});
            if (frame == 9) engine::Screen::setSize(1280, 720);
            app.tick();
        }
        if (crash) _exit(0);
        EXPECT_TRUE(recorder.finish({{"Coins", 3}}));
        return presses;
    }

    std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / "brickloft_recorder_test.replay";
    // Added to each digest. It stays 0 while recording; a test changes it before replaying to
    // imitate a game that behaves differently.
    std::uint64_t tamper = 0;
};

TEST_F(ReplayRecorderPlayer, WritesWhatCameFromOutsideTheGameAndPlaysItBackFrameForFrame) {
    const std::vector<std::uint64_t> recorded = record();
    EXPECT_EQ(recorded, (std::vector<std::uint64_t>{4, 5}))
        << "the hands' tap lands in frame 4, the test's in 5";

    std::string error;
    const auto file = engine::ReplayFile::load(path, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->frames, kFrames);
    EXPECT_EQ(file->finalPrefs, (engine::PreferenceEntries{{"Coins", 3}}));
    std::vector<engine::ReplayRecord> inputs, digests;
    int deltas = 0, holds = 0, screens = 0;
    for (const engine::ReplayRecord& r : file->records) {
        switch (r.kind) {
        case engine::ReplayRecord::Kind::Input:
            inputs.push_back(r);
            break;
        case engine::ReplayRecord::Kind::Digest:
            digests.push_back(r);
            break;
        case engine::ReplayRecord::Kind::Delta:
            ++deltas;
            // Frames of the normal step are not written, so a delta record here has to be one of
            // the slow frames.
            EXPECT_FLOAT_EQ(r.delta, 0.05f);
            break;
        case engine::ReplayRecord::Kind::Held:
            ++holds;
            EXPECT_EQ(r.frame, 7u);
            break;
        case engine::ReplayRecord::Kind::Screen:
            ++screens;
            break;
        }
    }
    ASSERT_EQ(inputs.size(), 2u) << "the test's press and release, not the game's own tap";
    EXPECT_EQ(inputs[0].frame, 5u);
    EXPECT_EQ(inputs[0].input.type, engine::InputEvent::Type::Down);
    EXPECT_EQ(inputs[0].input.position, engine::Vec2(100, 200));
    // 601 / 4 rounds down to 150 slow frames.
    EXPECT_EQ(deltas, static_cast<int>(kFrames / 4));
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(screens, 2) << "the start and the resize";
    ASSERT_EQ(digests.size(), 2u);
    EXPECT_EQ(digests[1].frame, 2 * engine::ReplayRecorder::kDigestEvery);

    // Played back on a platform that gives nothing of the kind: same presses, same frame times.
    for (int pass = 0; pass < 2; ++pass) {
        // Both passes replay the same loaded file, so a pass that depended on leftovers of the one
        // before would show up.
        SCOPED_TRACE(pass);
        SetUp();
        std::vector<std::uint64_t> presses;
        // A plain backend: the slow frames, the held frame and the resize can come only from the
        // file.
        engine::HeadlessBackend platform;
        engine::ReplayPlayer player(platform, *file, [&] { return digest(presses); });
        EXPECT_EQ(engine::Screen::width(), 720) << "the recorded screen from the start";
        engine::World world;
        // The hands have to be in the replayed world too. Their tap is not in the file, and
        // without them the press of frame 4 would be missing.
        world.createNode("hands")->addComponent<Hands>()->presses = &presses;
        engine::App app(world, player);
        app.addSystem(&player);
        // A full count also shows that no digest mismatch stopped the run early.
        EXPECT_EQ(app.run(kFrames), kFrames);
        EXPECT_EQ(presses, recorded);
        EXPECT_EQ(engine::Screen::width(), 1280);
        EXPECT_EQ(player.finish({{"Coins", 3}}), engine::ReplayPlayer::Verdict::Matched) << player.problem();
    }
}

/// A session that dies without a word (no destructor, no flush of the file's buffer) leaves on disk
/// everything up to its last digest, whole lines only, which a reader reports as cut off.
TEST_F(ReplayRecorderPlayer, ACrashedSessionLeavesEverythingUpToItsLastDigestOnDisk) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Runs 650 frames, 50 past the digest of frame 600, so there is buffered output for the
        // crash to lose.
        record(2 * engine::ReplayRecorder::kDigestEvery + 50, true);
        _exit(1); // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Status 0 comes from the exit inside record(); returning from it would end the child with 1.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the last buffered part is whole";
    // The search starts just before the closing line break and so finds the one before it. In
    // "a\nb\n" it starts at index 2, finds index 1 and leaves "b\n".
    const std::string lastLine = text.substr(text.rfind('\n', text.size() - 2) + 1);
    EXPECT_EQ(lastLine.rfind("600 digest ", 0), 0u) << "the last flush is the last digest: " << lastLine;
    EXPECT_NE(text.find("\n300 digest "), std::string::npos);
    EXPECT_NE(text.find("\n5 down 100 200 "), std::string::npos) << "the test's tap";
    // The end line is written by finish(), which the crashed session does not reach.
    EXPECT_EQ(text.find("\nend "), std::string::npos);
    std::string error;
    EXPECT_FALSE(engine::ReplayFile::load(path, error));
    EXPECT_NE(error.find("truncated: no end line"), std::string::npos) << error;
}

TEST_F(ReplayRecorderPlayer, AStateThatNoLongerMatchesEndsTheReplayAndSaysWhere) {
    record();
    std::string error;
    const auto file = engine::ReplayFile::load(path, error);
    ASSERT_TRUE(file) << error;

    SetUp();
    // Set after recording. The digest function reads it when called, so the replayed digests
    // differ while the recorded ones stay as they were.
    tamper = 1; // this "build" plays differently
    std::vector<std::uint64_t> presses;
    engine::HeadlessBackend platform;
    engine::ReplayPlayer player(platform, *file, [&] { return digest(presses); });
    engine::World world;
    world.createNode("hands")->addComponent<Hands>()->presses = &presses;
    engine::App app(world, player);
    app.addSystem(&player);
    // The mismatch is found at frame 300 and the run ends with a count of 301, well short of the
    // 601 recorded.
    EXPECT_EQ(app.run(kFrames), engine::ReplayRecorder::kDigestEvery + 1) << "stops after the first mismatch";
    EXPECT_EQ(player.finish({{"Coins", 3}}), engine::ReplayPlayer::Verdict::Diverged);
    EXPECT_NE(player.problem().find("differs from the recording at frame 300"), std::string::npos)
        << player.problem();
}

TEST_F(ReplayRecorderPlayer, DifferentStoredValuesAtTheEndAreADivergenceAndAShortRunIsStopped) {
    const std::vector<std::uint64_t> recorded = record();
    std::string error;
    const auto file = engine::ReplayFile::load(path, error);
    ASSERT_TRUE(file) << error;
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full);
        SetUp();
        std::vector<std::uint64_t> presses;
        engine::HeadlessBackend platform;
        engine::ReplayPlayer player(platform, *file, [&] { return digest(presses); });
        engine::World world;
        world.createNode("hands")->addComponent<Hands>()->presses = &presses;
        engine::App app(world, player);
        app.addSystem(&player);
        // Ten frames end before the first digest at 300, so the short run has nothing to differ in
        // and is merely incomplete.
        app.run(full ? kFrames : 10);
        if (full) {
            // Stored values are not part of the digest, so the frames all match and the difference
            // appears only when finish() compares the final values.
            EXPECT_EQ(player.finish({{"Coins", 4}}), engine::ReplayPlayer::Verdict::Diverged);
            EXPECT_NE(player.problem().find("'Coins' is 4 (int), the recording has 3 (int)"),
                      std::string::npos)
                << player.problem();
        } else {
            // The values agree with the recording, which leaves the early stop as the sole reason
            // for the verdict.
            EXPECT_EQ(player.finish({{"Coins", 3}}), engine::ReplayPlayer::Verdict::Stopped);
        }
    }
}

} // namespace
