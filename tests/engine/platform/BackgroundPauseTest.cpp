// Holding the game while the window is away: what holds it, what resumes it, what reaches the game.
#include "engine/platform/BackgroundPause.h"

#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

namespace engine {
namespace {

// Feeds hand-built polls of platform events to a BackgroundPause and checks whether admit lets
// each poll through to the game and whether the game is held afterwards. Going away starts the
// hold, coming back ends only the away state, and a fresh press after that releases the hold while
// its own poll is still kept from the game. The audio device is never handed to the pause, yet its
// suspended state follows the hold.
PlatformEvents presence(WindowPresence p) {
    PlatformEvents e;
    e.presence = p;
    return e;
}

// Space is the one key marked as known, so the other keys used here stand for keys without that
// mark.
PlatformEvents keyPress(std::int32_t sdlKey, bool repeat = false, bool alt = false) {
    PlatformEvents e;
    KeyEvent k;
    k.sdlKey = sdlKey;
    k.known = sdlKey == SDLK_SPACE;
    k.repeat = repeat;
    k.alt = alt;
    e.keys.push_back(k);
    return e;
}

TEST(BackgroundPause, AwayHoldsTheGameAndItsSoundUntilThePlayerIsBackAndPresses) {
    AudioDevice audio;
    BackgroundPause pause;
    EXPECT_TRUE(pause.admit(PlatformEvents{})) << "a window in view plays";
    EXPECT_FALSE(pause.held());

    EXPECT_FALSE(pause.admit(presence(WindowPresence::Away)));
    EXPECT_TRUE(pause.held());
    EXPECT_TRUE(pause.away());
    EXPECT_TRUE(audio.suspended()) << "music and sounds wait";

    EXPECT_FALSE(pause.admit(keyPress(SDLK_SPACE))) << "a key while away reaches nothing";
    EXPECT_TRUE(pause.held()) << "and does not resume an unseen game";

    EXPECT_FALSE(pause.admit(presence(WindowPresence::Back)));
    EXPECT_TRUE(pause.held()) << "back in view, the game waits under its overlay";
    EXPECT_FALSE(pause.away());
    EXPECT_FALSE(pause.admit(PlatformEvents{}));
    EXPECT_TRUE(audio.suspended());

    // This key is not marked as known, so resuming does not depend on that flag.
    EXPECT_FALSE(pause.admit(keyPress(SDLK_a))) << "the resuming press is not a move in the game";
    EXPECT_FALSE(pause.held());
    EXPECT_FALSE(audio.suspended());
    EXPECT_TRUE(pause.admit(keyPress(SDLK_SPACE))) << "the next press plays";
}

// One poll given to a game that is held but back in view, and whether it should end the hold.
struct ResumeCase {
    const char* name;
    PlatformEvents events;
    bool resumes;
};

PlatformEvents pointer(PointerEvent::Kind kind) {
    PlatformEvents e;
    PointerEvent p;
    p.kind = kind;
    e.pointer.push_back(p);
    return e;
}

PlatformEvents touch(TouchPhase phase) {
    PlatformEvents e;
    e.touches.push_back({1, phase, {5, 5}});
    return e;
}

PlatformEvents pad(bool down) {
    PlatformEvents e;
    e.gamepadButtons.push_back({0, GamepadButton::South, down});
    return e;
}

// The press and the loss of the window share one poll; the loss must win, or the game would run
// unseen.
PlatformEvents pressWhileGoingAway() {
    PlatformEvents e = pointer(PointerEvent::Kind::Down);
    e.presence = WindowPresence::Away;
    return e;
}

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const ResumeCase& c, std::ostream* out) {
    *out << c.name;
}

class ResumeBy : public ::testing::TestWithParam<ResumeCase> {};

// The pause is first brought to the held and back state, since presses do not resume while the
// window is away. The assertion matters because a pause that never held would pass the rows that
// expect a resume.
TEST_P(ResumeBy, Input) {
    BackgroundPause pause;
    pause.admit(presence(WindowPresence::Away));
    pause.admit(presence(WindowPresence::Back));
    ASSERT_TRUE(pause.held());
    // The poll is withheld in both outcomes, whether it ends the hold or not.
    EXPECT_FALSE(pause.admit(GetParam().events));
    EXPECT_EQ(!pause.held(), GetParam().resumes);
}

// Fresh presses resume; moves, releases and key repeats do not. F11 and Alt+Enter are presses too,
// but they leave the hold in place. The names become part of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, ResumeBy,
    ::testing::Values(ResumeCase{"Click", pointer(PointerEvent::Kind::Down), true},
                      ResumeCase{"PointerMove", pointer(PointerEvent::Kind::Move), false},
                      ResumeCase{"PointerRelease", pointer(PointerEvent::Kind::Up), false},
                      ResumeCase{"Touch", touch(TouchPhase::Began), true},
                      ResumeCase{"TouchMove", touch(TouchPhase::Moved), false},
                      ResumeCase{"AnyKey", keyPress(SDLK_q), true},
                      ResumeCase{"KeyRepeat", keyPress(SDLK_q, true), false},
                      ResumeCase{"FullscreenKey", keyPress(SDLK_F11), false},
                      ResumeCase{"AltEnter", keyPress(SDLK_RETURN, false, true), false},
                      ResumeCase{"GamepadButton", pad(true), true},
                      ResumeCase{"GamepadRelease", pad(false), false},
                      ResumeCase{"PressAsTheWindowGoes", pressWhileGoingAway(), false}),
    [](const auto& info) { return std::string(info.param.name); });

// The poll carries just its last presence change, so with no hold before it, Back changes nothing
// and the key reaches the game.
TEST(BackgroundPause, AwayAndBackWithinOnePollNeverHolds) {
    BackgroundPause pause;
    PlatformEvents e = keyPress(SDLK_SPACE);
    e.presence = WindowPresence::Back; // the last change of the poll: a focus flicker
    EXPECT_TRUE(pause.admit(e));
    EXPECT_FALSE(pause.held());
}

} // namespace
} // namespace engine
