// SDL event conversion: y flip, high-DPI scaling, touch coordinates, keys, merging of moves.
#include "engine/platform/detail/SdlEventTranslation.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_touch.h>

namespace engine {
namespace {

// Window size first, then drawable size in pixels. Here they are equal; in highDpi each window
// unit covers two pixels both ways.
const SurfaceMetrics lowDpi{400, 300, 400, 300};
const SurfaceMetrics highDpi{400, 300, 800, 600};

// Positions are in window units with y growing downwards, as SDL reports them. The which value
// names the mouse; SDL_TOUCH_MOUSEID there marks a press that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Unlike the mouse helpers, x and y are fractions of the window from 0 to 1, with 0 at the top
// left.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// All window events share one type, and the kind in window.event tells them apart.
SDL_Event windowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
}

SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Here which is the joystick's instance id. The default suits tests that do not look at it; one
// call passes 9 to see the id carried through.
SDL_Event padButton(Uint32 type, Uint8 button, SDL_JoystickID which = 4) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = which;
    e.cbutton.button = button;
    return e;
}

// The expected values follow from adding half a unit, scaling, then flipping y against the
// drawable height. For window point (200, 150) on highDpi, x is 200.5 * 2 = 401 and y is 600 -
// 150.5 * 2 = 299. Flipping before adding the half would put y off by one pixel on lowDpi.
TEST(SdlEventTranslation, MousePositionsBecomeLowerLeftPixelCentres) {
    struct Case {
        const char* name;
        SurfaceMetrics metrics;
        int x, y;
        Vec2 expected;
    };
    const Case cases[] = {
        {"top-left pixel", lowDpi, 0, 0, {0.5f, 299.5f}},
        {"bottom-left pixel", lowDpi, 0, 299, {0.5f, 0.5f}},
        {"bottom-right pixel", lowDpi, 399, 299, {399.5f, 0.5f}},
        {"high DPI doubles", highDpi, 0, 0, {1, 599}},
        {"high DPI middle", highDpi, 200, 150, {401, 299}},
    };
    for (const Case& c : cases) {
        // A fresh object for each row, since translation appends to the lists and the size check
        // expects a single entry.
        PlatformEvents out;
        translateSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.x, c.y), c.metrics, out);
        ASSERT_EQ(out.pointer.size(), 1u) << c.name;
        EXPECT_EQ(out.pointer[0].kind, PointerEvent::Kind::Down) << c.name;
        EXPECT_EQ(out.pointer[0].button, 0) << c.name;
        EXPECT_FALSE(out.pointer[0].fromTouch) << c.name;
        EXPECT_EQ(out.pointer[0].position, c.expected) << c.name;
    }
}

// Buttons are renumbered from SDL's values: left becomes 0 and right becomes 1. A press made from
// a touch is not dropped but flagged, so whoever reads the events can tell it from a real mouse
// press.
TEST(SdlEventTranslation, ButtonsUpAndTouchSynthesisedMouse) {
    PlatformEvents out;
    translateSdlEvent(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 10), lowDpi, out);
    translateSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID), lowDpi,
                      out);
    ASSERT_EQ(out.pointer.size(), 2u);
    EXPECT_EQ(out.pointer[0].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(out.pointer[0].button, 1);
    EXPECT_TRUE(out.pointer[1].fromTouch);
}

// Five events leave three entries: a move, the press, a move. A move replaces the entry before it
// if that is a move too, so the press keeps its place between the two runs.
TEST(SdlEventTranslation, ConsecutiveMovesMergeButNotAcrossButtons) {
    PlatformEvents out;
    translateSdlEvent(mouseMotion(1, 1), lowDpi, out);
    translateSdlEvent(mouseMotion(2, 2), lowDpi, out);
    translateSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 3), lowDpi, out);
    translateSdlEvent(mouseMotion(4, 4), lowDpi, out);
    translateSdlEvent(mouseMotion(5, 5), lowDpi, out);
    ASSERT_EQ(out.pointer.size(), 3u);
    // The run ends at window point (2, 2), which gives 2.5 across and 300 - 2.5 = 297.5 up.
    EXPECT_EQ(out.pointer[0].position, Vec2(2.5f, 297.5f)) << "the last position of the first run";
    EXPECT_EQ(out.pointer[1].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(out.pointer[2].position, Vec2(5.5f, 294.5f));
}

// Fractions scale straight to the drawable, with no half pixel added, so the edges are reached
// exactly. At (0.25, 0) x is 0.25 * 800 = 200 and y is (1 - 0) * 600 = 600; at (1, 1) the result
// is (800, 0). The chosen fractions are exact in binary, which lets the test compare without a
// tolerance.
TEST(SdlEventTranslation, TouchesUseNormalisedWindowCoordinates) {
    PlatformEvents out;
    translateSdlEvent(finger(SDL_FINGERDOWN, 7, 0.25f, 0.0f), highDpi, out);
    translateSdlEvent(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), highDpi, out);
    translateSdlEvent(finger(SDL_FINGERUP, 7, 1.0f, 1.0f), highDpi, out);
    translateSdlEvent(finger(SDL_FINGERDOWN, 8, 0.0f, 0.75f), highDpi, out);
    ASSERT_EQ(out.touches.size(), 4u);
    EXPECT_EQ(out.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(out.touches[0].fingerId, 7);
    EXPECT_EQ(out.touches[0].position, Vec2(200, 600)) << "top edge of the drawable";
    EXPECT_EQ(out.touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(out.touches[1].position, Vec2(400, 300));
    EXPECT_EQ(out.touches[2].phase, TouchPhase::Ended);
    EXPECT_EQ(out.touches[2].position, Vec2(800, 0));
    EXPECT_EQ(out.touches[3].fingerId, 8);
    EXPECT_EQ(out.touches[3].position, Vec2(0, 150));
}

// Repeats stay in the list as entries of their own, marked as such. Escape and the back key both
// map to Key::Back, and a key without a mapping is still reported, with known false and SDL's own
// code kept.
TEST(SdlEventTranslation, KeysQuitResizeAndAppState) {
    PlatformEvents out;
    translateSdlEvent(key(SDL_KEYDOWN, SDLK_SPACE), lowDpi, out);
    translateSdlEvent(key(SDL_KEYDOWN, SDLK_SPACE, true), lowDpi, out);
    translateSdlEvent(key(SDL_KEYUP, SDLK_ESCAPE), lowDpi, out);
    translateSdlEvent(key(SDL_KEYDOWN, SDLK_AC_BACK), lowDpi, out);
    translateSdlEvent(key(SDL_KEYDOWN, SDLK_a), lowDpi, out);
    ASSERT_EQ(out.keys.size(), 5u);
    EXPECT_EQ(out.keys[0].key, Key::Space);
    EXPECT_FALSE(out.keys[0].repeat);
    EXPECT_TRUE(out.keys[1].repeat);
    EXPECT_EQ(out.keys[2].key, Key::Back);
    EXPECT_FALSE(out.keys[2].down);
    EXPECT_EQ(out.keys[3].key, Key::Back) << "the Android back key";
    EXPECT_TRUE(out.keys[3].known);
    EXPECT_FALSE(out.keys[4].known);
    EXPECT_EQ(out.keys[4].sdlKey, SDLK_a);

    EXPECT_FALSE(out.quit);
    SDL_Event e{};
    e.type = SDL_QUIT;
    translateSdlEvent(e, lowDpi, out);
    EXPECT_TRUE(out.quit);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    translateSdlEvent(e, lowDpi, out);
    EXPECT_TRUE(out.resized);
    e = {};
    e.type = SDL_APP_DIDENTERBACKGROUND;
    translateSdlEvent(e, lowDpi, out);
    EXPECT_TRUE(out.enteredBackground);

    // Clearing empties the lists and resets the flags, so one object can serve poll after poll
    // without an old quit or resize showing up again.
    out.clear();
    EXPECT_TRUE(out.keys.empty());
    EXPECT_FALSE(out.quit || out.resized || out.enteredBackground);
}

// Presence and background are checked separately, because losing focus or being minimised counts
// as Away without the app having entered the background.
struct PresenceCase {
    const char* name;
    SDL_Event event;
    WindowPresence presence;
    bool background;
};

void PrintTo(const PresenceCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowPresenceOf : public ::testing::TestWithParam<PresenceCase> {};

// Each row starts from a new object, so the rows that expect Unchanged also fix the value presence
// has before any event.
TEST_P(WindowPresenceOf, Event) {
    PlatformEvents out;
    translateSdlEvent(GetParam().event, lowDpi, out);
    EXPECT_EQ(out.presence, GetParam().presence);
    EXPECT_EQ(out.enteredBackground, GetParam().background);
}

// Both the "will" and the "did" background events set the flag, so either one alone is enough. The
// events are plain structs filled in by the helpers, so building this table needs no SDL
// initialisation.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowPresenceOf,
    ::testing::Values(
        PresenceCase{"Minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowPresence::Away, false},
        PresenceCase{"Hidden", windowEvent(SDL_WINDOWEVENT_HIDDEN), WindowPresence::Away, false},
        PresenceCase{"FocusLost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowPresence::Away, false},
        PresenceCase{"Restored", windowEvent(SDL_WINDOWEVENT_RESTORED), WindowPresence::Back, false},
        PresenceCase{"Shown", windowEvent(SDL_WINDOWEVENT_SHOWN), WindowPresence::Back, false},
        PresenceCase{"FocusGained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowPresence::Back, false},
        PresenceCase{"Moved", windowEvent(SDL_WINDOWEVENT_MOVED), WindowPresence::Unchanged, false},
        PresenceCase{"MouseLeft", windowEvent(SDL_WINDOWEVENT_LEAVE), WindowPresence::Unchanged, false},
        PresenceCase{"WillEnterBackground", appEvent(SDL_APP_WILLENTERBACKGROUND), WindowPresence::Away,
                     true},
        PresenceCase{"DidEnterBackground", appEvent(SDL_APP_DIDENTERBACKGROUND), WindowPresence::Away, true},
        PresenceCase{"DidEnterForeground", appEvent(SDL_APP_DIDENTERFOREGROUND), WindowPresence::Back,
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// Presence holds one value, not a history: each change overwrites the one before. The window move
// in between must leave it alone, or the return of focus would be lost.
TEST(SdlEventTranslation, TheLastPresenceChangeOfAPollCounts) {
    PlatformEvents out;
    translateSdlEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), lowDpi, out);
    translateSdlEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), lowDpi, out);
    translateSdlEvent(windowEvent(SDL_WINDOWEVENT_MOVED), lowDpi, out);
    EXPECT_EQ(out.presence, WindowPresence::Back) << "away and back within one frame is back";
    translateSdlEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED), lowDpi, out);
    EXPECT_EQ(out.presence, WindowPresence::Away);
    out.clear();
    EXPECT_EQ(out.presence, WindowPresence::Unchanged);
}

// Buttons are named by where they sit, so SDL's A is South and its B is East. A button without a
// name of its own, here the d-pad's up, still gives an entry, as Other.
TEST(SdlEventTranslation, ControllerButtonsByTheirPlaceAndPlugging) {
    PlatformEvents out;
    translateSdlEvent(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), lowDpi, out);
    translateSdlEvent(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B), lowDpi, out);
    translateSdlEvent(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START, 9), lowDpi, out);
    translateSdlEvent(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP), lowDpi, out);
    ASSERT_EQ(out.gamepadButtons.size(), 4u);
    EXPECT_EQ(out.gamepadButtons[0].button, GamepadButton::South);
    EXPECT_TRUE(out.gamepadButtons[0].down);
    EXPECT_EQ(out.gamepadButtons[1].button, GamepadButton::East);
    EXPECT_FALSE(out.gamepadButtons[1].down);
    EXPECT_EQ(out.gamepadButtons[2].button, GamepadButton::Start);
    EXPECT_EQ(out.gamepadButtons[2].instance, 9);
    EXPECT_EQ(out.gamepadButtons[3].button, GamepadButton::Other);

    // SDL fills the same field with different kinds of number for these two events, so the values
    // land in separate lists and must not be compared with each other.
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 2; // a device index
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 7; // an instance id
    translateSdlEvent(added, lowDpi, out);
    translateSdlEvent(removed, lowDpi, out);
    EXPECT_EQ(out.gamepadsAdded, std::vector<std::int32_t>{2});
    EXPECT_EQ(out.gamepadsRemoved, std::vector<std::int32_t>{7});
    out.clear();
    EXPECT_TRUE(out.gamepadButtons.empty() && out.gamepadsAdded.empty() && out.gamepadsRemoved.empty());
}

// Either Alt key counts, and other modifier bits beside it do not matter: the second event also
// carries Num Lock. A comparison of the whole modifier value with one Alt key would fail there.
TEST(SdlEventTranslation, KeysCarryTheAltModifier) {
    PlatformEvents out;
    translateSdlEvent(key(SDL_KEYDOWN, SDLK_RETURN, false, KMOD_LALT), lowDpi, out);
    translateSdlEvent(key(SDL_KEYDOWN, SDLK_RETURN, false, KMOD_RALT | KMOD_NUM), lowDpi, out);
    translateSdlEvent(key(SDL_KEYDOWN, SDLK_RETURN, false, KMOD_LCTRL), lowDpi, out);
    ASSERT_EQ(out.keys.size(), 3u);
    EXPECT_TRUE(out.keys[0].alt);
    EXPECT_TRUE(out.keys[1].alt);
    EXPECT_FALSE(out.keys[2].alt);
}

// Two notches of 1 add up to 2, and the flipped event counts its 3 with the sign turned, so the
// sum is 2 - 3 = -1.
TEST(SdlEventTranslation, WheelAccumulatesAndHonoursFlippedDirection) {
    PlatformEvents out;
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    translateSdlEvent(e, lowDpi, out);
    translateSdlEvent(e, lowDpi, out);
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    e.wheel.y = 3;
    translateSdlEvent(e, lowDpi, out);
    EXPECT_EQ(out.wheel, Vec2(0, -1));
}

} // namespace
} // namespace engine
