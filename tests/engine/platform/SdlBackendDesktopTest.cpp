// The windowed backend as a desktop player meets it: a window that goes away holds the game and its
// sound, F11 and Alt+Enter switch fullscreen and it is remembered, gamepads tap, go back and press.
#include "engine/platform/SdlBackend.h"

#include "../audio/MixProbe.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/host/App.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/MainAction.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/PauseOverlay.h"
#include "engine/ui/UiSystem.h"
#include "support/Probe.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

namespace engine {
namespace {

/// Hidden unless asked: SDL puts only a shown window in fullscreen (the offscreen driver shows nothing).
std::unique_ptr<Window> hiddenWindow(bool shown = false) {
    WindowConfig config;
    config.width = 300;
    config.height = 200;
    config.hidden = !shown;
    config.msaaSamples = 0;
    // The result may be null when the video driver can make no window, so a caller checks it
    // before use and skips its test.
    return Window::create(config);
}

// SDL copies the event into its queue, so a caller may change and push the same struct again.
// SDL_PushEvent answers 1 only for a queued event: 0 means an event filter dropped it, a negative
// value an error. A failed ASSERT leaves this helper only; the calling test runs on.
void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Only the event is queued. The real window is not minimised or refocused, so what a test sees
// comes from the backend's answer to the event.
void pushWindow(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    push(e);
}

// Press and release are queued together, so one poll sees the whole stroke. Both event types use
// the key member, which is why changing the type is enough for the second push.
void pushKey(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    push(e);
    e.type = SDL_KEYUP;
    push(e);
}

// Queues a press with no release. The coordinates are SDL's: window units counted from the top
// left.
void pushClick(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    push(e);
}

// The instance id stays 0 and no pad has to be attached, since the event goes straight into the
// queue.
void pushPad(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    push(e);
}

/// A scene with a falling body, a probe counting updates and the UI, looped by the windowed backend.
struct HeldScene {
    // Members are destroyed in reverse order, so the app goes before the backend and the backend
    // before the window it was built on. The world also has to stand before the physics and UI
    // systems that are constructed from it.
    std::unique_ptr<Window> window = hiddenWindow();
    World world;
    PhysicsSystem physics{world};
    UiSystem ui{world};
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<App> app;
    // Both pointers stay null when no window could be made, so they may be followed only after
    // ready() has returned true.
    test::Probe* probe = nullptr;
    SceneNode* body = nullptr;

    bool ready() const { return window != nullptr; }
    // Without a window it stops at once and leaves backend and app empty. Otherwise it clears the
    // static Time and Input state first, so nothing left by an earlier test counts in this one.
    HeldScene() {
        if (!window) return;
        Time::reset();
        Input::reset();
        backend = std::make_unique<SdlBackend>(*window);
        app = std::make_unique<App>(world, *backend);
        app->addSystem(&physics);
        app->addSystem(&ui);
        probe = world.createNode("probe")->addComponent<test::Probe>();
        body = world.createNode("body");
        // Starts at height 10 with nothing beneath it, so any physics step that runs shows as a
        // lower y.
        body->setLocalPosition({0, 10, 0});
        body->addComponent<BoxCollider>();
        body->addComponent<Rigidbody>();
    }
    // Input is static and outlives the scene, so a click or key of this test would otherwise reach
    // the next one.
    ~HeldScene() { Input::reset(); }
    /// True when the last quads of the frame are the pause overlay's veil and what follows it.
    bool overlayDrawn() const {
        // Scans the whole draw list, and one match is enough. Colour, missing texture and full
        // screen width are tested together so that a smaller or textured quad does not pass for
        // the veil.
        for (const UiQuad& q : ui.drawList().quads())
            if (!q.texture && q.color == PauseOverlay::kVeil && q.rect.width == Screen::width()) return true;
        return false;
    }
};

TEST(SdlBackendPause, AWindowThatGoesAwayStopsGameTimePhysicsAndUpdatesUntilThePlayerPresses) {
    HeldScene s;
    if (!s.ready()) GTEST_SKIP() << "no window on this video driver (SDL_VIDEODRIVER=offscreen expected)";
    // Ten frames give exactly ten updates, which shows the probe counts frames before its
    // standstill is used as evidence.
    s.app->run(10);
    ASSERT_EQ(s.probe->updates, 10);
    ASSERT_LT(s.body->position().y, 10.0f);
    EXPECT_FALSE(s.overlayDrawn());

    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    s.app->run(1);
    EXPECT_TRUE(s.backend->paused());
    EXPECT_TRUE(Application::paused());
    // The values are taken after the frame that handled the event, so whatever that frame did
    // itself is not counted against the hold.
    const float heldAt = s.body->position().y;
    const double timeAt = Time::time();
    const int updatesAt = s.probe->updates;
    s.app->run(20);
    EXPECT_EQ(s.probe->updates, updatesAt) << "no update runs while held";
    // Exact comparison of floats is right here: a body that is not stepped keeps the very same
    // value, and even a tiny step should fail.
    EXPECT_EQ(s.body->position().y, heldAt) << "physics is not stepped";
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::time(), timeAt) << "game time stands still";

    // Coming back into view changes only what is shown: the overlay appears, but the pause lasts
    // until a press arrives.
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    s.app->run(3);
    EXPECT_TRUE(s.backend->paused()) << "back in view, it waits for the player";
    EXPECT_TRUE(s.overlayDrawn()) << "under the paused overlay";
    EXPECT_EQ(s.probe->updates, updatesAt);

    pushClick(10, 10);
    s.app->run(1);
    EXPECT_FALSE(s.backend->paused());
    EXPECT_FALSE(Input::getMouseButtonDown(0)) << "the resuming click is not a tap in the game";
    EXPECT_FALSE(s.overlayDrawn());
    s.app->run(5);
    // Five full frames follow the resuming one, so a count of 10 has to reach at least 15. Whether
    // the resuming frame runs an update too is left open.
    EXPECT_GT(s.probe->updates, updatesAt + 4);
    EXPECT_LT(s.body->position().y, heldAt) << "the body falls on from where it was held";
    EXPECT_GT(Time::deltaTime(), 0.0f);
}

TEST(SdlBackendPause, MusicAndSoundsWaitWhileTheWindowIsAway) {
    // Declared before the scene and the source, so the device is destroyed after both of them.
    AudioDevice audio;
    ASSERT_TRUE(audio.isOpen());
    HeldScene s;
    if (!s.ready()) GTEST_SKIP() << "no window on this video driver (SDL_VIDEODRIVER=offscreen expected)";
    audiotest::MixProbe mix;
    AudioSource music;
    music.setClip(AudioClip::create("tone", synth::tone({.seconds = 2.0f})));
    // Looping keeps the two-second tone from running out, so silence later on can come only from
    // the suspended device.
    music.setLoop(true);
    music.play();
    s.app->run(1);
    EXPECT_GT(mix.peakOver(), 1000) << "heard while in view";

    // Losing the focus is enough to hold the game, even though the window may still be visible.
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    s.app->run(1);
    EXPECT_TRUE(audio.suspended());
    EXPECT_EQ(mix.peakOver(), 0) << "silent while away";
    EXPECT_TRUE(music.isPlaying()) << "held by the device, not stopped";

    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    s.app->run(1);
    EXPECT_EQ(mix.peakOver(), 0) << "still silent under the overlay";
    // A key resumes just as a click does. Regaining the focus alone left the device suspended.
    pushKey(SDLK_SPACE);
    s.app->run(1);
    EXPECT_FALSE(audio.suspended());
    EXPECT_GT(mix.peakOver(), 1000) << "the music goes on";
}

TEST(SdlBackendPause, TheMobileBackgroundEventsHoldTheGameToo) {
    HeldScene s;
    if (!s.ready()) GTEST_SKIP() << "no window on this video driver (SDL_VIDEODRIVER=offscreen expected)";
    // Each event is tried alone, because either one has to hold the game without the other. A pass
    // ends with the game resumed, so the next one starts from a running state.
    for (const Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND}) {
        SDL_Event e{};
        e.type = type;
        push(e);
        s.app->run(1);
        EXPECT_TRUE(s.backend->paused()) << type;
        e.type = SDL_APP_DIDENTERFOREGROUND;
        push(e);
        pushPad(SDL_CONTROLLER_BUTTON_A, true); // the same poll: back, and a press
        s.app->run(1);
        EXPECT_FALSE(s.backend->paused()) << type;
    }
}

TEST(SdlBackendFullscreen, F11AndAltEnterSwitchItAndTheChoiceIsRestoredAtTheNextLaunch) {
    // Lives outside the inner scope so that it outlasts the first backend, as a stored preference
    // outlasts a launch.
    MemoryPreferenceStore prefs;
    {
        auto window = hiddenWindow(true);
        if (!window) GTEST_SKIP() << "no window on this video driver (SDL_VIDEODRIVER=offscreen expected)";
        Input::reset();
        SdlBackend backend(*window, &prefs);
        ASSERT_FALSE(window->fullscreen()) << "nothing stored: a window";
        // Read after the backend is constructed, because that is what fills Screen from the
        // window.
        const int windowedWidth = Screen::width();

        pushKey(SDLK_F11);
        backend.pollEvents();
        ASSERT_TRUE(window->fullscreen());
        // The default of -1 tells a missing entry from a stored 0 or 1, so the check proves that
        // the toggle wrote something.
        EXPECT_EQ(prefs.getInt(FullscreenToggle::kPrefKey, -1), 1);
        EXPECT_EQ(Screen::width(), window->drawableWidth()) << "the layout follows the new size";
        EXPECT_NE(Screen::width(), windowedWidth);

        pushKey(SDLK_RETURN, KMOD_LALT);
        backend.pollEvents();
        // Polled input shows in the key queries only after beginFrame. Without this call the
        // getKeyDown check below would pass for the wrong reason.
        Input::beginFrame();
        EXPECT_FALSE(window->fullscreen());
        EXPECT_EQ(prefs.getInt(FullscreenToggle::kPrefKey, -1), 0);
        EXPECT_FALSE(Input::getKeyDown(Key::Return)) << "Alt+Enter is the window's, not the game's";

        pushKey(SDLK_RETURN);
        backend.pollEvents();
        Input::beginFrame();
        EXPECT_FALSE(window->fullscreen()) << "Enter alone is a key for the game";
        EXPECT_TRUE(Input::getKeyDown(Key::Return));

        // Leaves the stored value at 1 when the scope ends, which is what the second launch has to
        // restore.
        pushKey(SDLK_F11);
        backend.pollEvents();
        ASSERT_TRUE(window->fullscreen());
    }
    auto window = hiddenWindow(true);
    ASSERT_TRUE(window);
    // The new window is still windowed before its backend exists, so the switch seen below is the
    // work of the backend's constructor.
    ASSERT_FALSE(window->fullscreen());
    SdlBackend relaunched(*window, &prefs);
    EXPECT_TRUE(window->fullscreen()) << "restored from the preference";
    EXPECT_EQ(Screen::width(), window->drawableWidth());
    Input::reset();
}

/// Records the main-action requests; answers as told.
struct MainActionProbe {
    // Static because the handler is a plain function pointer with no object to carry its state.
    static inline int calls = 0;
    static inline bool answer = true;
    static bool handle() {
        ++calls;
        return answer;
    }
    // Each probe starts counting at 0, but the answer keeps its last value, so a test that changes
    // it sets it back.
    MainActionProbe() {
        calls = 0;
        MainAction::setHandler(&handle);
    }
    // The handler is static as well; left in place it would go on answering the Start button in
    // later tests.
    ~MainActionProbe() { MainAction::setHandler(nullptr); }
};

TEST(SdlBackendGamepad, SouthTapsTheCentreEastIsBackStartIsTheMainAction) {
    auto window = hiddenWindow();
    if (!window) GTEST_SKIP() << "no window on this video driver (SDL_VIDEODRIVER=offscreen expected)";
    Input::reset();
    SdlBackend backend(*window);
    // Half of each side in drawable pixels: a 300 by 200 surface gives (150, 100).
    const Vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);

    pushPad(SDL_CONTROLLER_BUTTON_A, true);
    backend.pollEvents();
    Input::beginFrame();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    // Down is reported while held is not, because press and release reach Input in the same frame.
    // That is why letting go of the real button must add nothing.
    EXPECT_FALSE(Input::getMouseButton(0)) << "a whole tap: pressed and released";
    EXPECT_EQ(Input::mousePosition(), centre);
    pushPad(SDL_CONTROLLER_BUTTON_A, false);
    backend.pollEvents();
    Input::beginFrame();
    EXPECT_FALSE(Input::getMouseButtonDown(0) || Input::getMouseButtonUp(0)) << "the release adds nothing";

    pushPad(SDL_CONTROLLER_BUTTON_B, true);
    backend.pollEvents();
    Input::beginFrame();
    EXPECT_TRUE(Input::getKeyDown(Key::Back));
    // East follows the button, unlike south: Back goes down with the press and comes up with the
    // release.
    pushPad(SDL_CONTROLLER_BUTTON_B, false);
    backend.pollEvents();
    Input::beginFrame();
    EXPECT_FALSE(Input::getKey(Key::Back));

    {
        MainActionProbe probe;
        pushPad(SDL_CONTROLLER_BUTTON_START, true);
        backend.pollEvents();
        Input::beginFrame();
        EXPECT_EQ(MainActionProbe::calls, 1);
        EXPECT_FALSE(Input::getMouseButtonDown(0)) << "the game pressed what it meant (here: nothing)";

        // The handler's answer decides. True means the press was used up; false makes the backend
        // fall back to a tap at the centre.
        MainActionProbe::answer = false;
        // No release was sent since the first Start press, yet this one counts as a press of its
        // own.
        pushPad(SDL_CONTROLLER_BUTTON_START, true);
        backend.pollEvents();
        Input::beginFrame();
        EXPECT_EQ(MainActionProbe::calls, 2);
        EXPECT_TRUE(Input::getMouseButtonDown(0)) << "a page without a main button gets a tap";
        EXPECT_EQ(Input::mousePosition(), centre);
        MainActionProbe::answer = true;
    }
    pushPad(SDL_CONTROLLER_BUTTON_X, true);
    backend.pollEvents();
    Input::beginFrame();
    EXPECT_FALSE(Input::getMouseButtonDown(0) || Input::getKeyDown(Key::Back)) << "other buttons do nothing";
    Input::reset();
}

TEST(SdlBackendGamepad, AControllerPluggedInWhilePlayingWorksAtOnce) {
    // The offscreen window never has the focus; SDL would drop a real pad's buttons otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    auto window = hiddenWindow();
    if (!window) GTEST_SKIP() << "no window on this video driver (SDL_VIDEODRIVER=offscreen expected)";
    Input::reset();
    SdlBackend backend(*window);
    // The first poll takes in the pads SDL already knows. The test needs none attached, or the
    // counts below would not start from 0.
    backend.pollEvents();
    ASSERT_EQ(backend.gamepads().count(), 0);

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    // Declares every controller button, so SDL_CONTROLLER_BUTTON_A is a valid button index on the
    // virtual stick further down.
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    backend.pollEvents();
    ASSERT_EQ(backend.gamepads().count(), 1) << "opened as it arrived";

    // A device index is only a position in SDL's list, so it is turned into the instance id first.
    // The lookup finds opened joysticks only; a non-null result confirms that the backend opened
    // the pad.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);
    Input::beginFrame();
    // The new state is stored on the stick, and SDL makes a button event of it when joysticks are
    // next updated, here during the poll.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    backend.pollEvents();
    Input::beginFrame();
    EXPECT_TRUE(Input::getMouseButtonDown(0)) << "its south button taps";
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);

    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    backend.pollEvents();
    EXPECT_EQ(backend.gamepads().count(), 0) << "closed as it left";
    Input::reset();
}

} // namespace
} // namespace engine
