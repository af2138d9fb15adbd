// What the window saw during one poll: pointer, touch, key and gamepad events, quit, resize, app state.
#pragma once

#include "engine/math/Types.h"
#include "engine/runtime/Input.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Positions are drawable pixels with the origin at the lower left of the frame, measured to the
/// centre of the pixel that was hit (a click on the bottom-left pixel is (0.5, 0.5)).
struct PointerEvent {
    enum class Kind : std::uint8_t { Down, Up, Move };
    Kind kind = Kind::Move;
    int button = 0;         ///< 0 left (primary), 1 right, 2 middle; 0 for moves
    bool fromTouch = false; ///< synthesised by SDL from a touch (the touch arrives as a TouchEvent too)
    Vec2 position{0, 0};
};

struct TouchEvent {
    std::int64_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began; ///< Began, Moved or Ended (SDL reports no cancel)
    Vec2 position{0, 0};                  ///< drawable pixels, origin lower left
};

struct KeyEvent {
    bool known = false;   ///< false: a key the engine does not name; only sdlKey says which
    Key key = Key::Space; ///< when known
    bool down = true;
    bool repeat = false;
    bool alt = false;        ///< an Alt key was held
    std::int32_t sdlKey = 0; ///< the SDL keycode, for debugging keys the enum does not name
};

/// Buttons by where they sit on the pad, not by their label (A on one pad is cross on another).
enum class GamepadButton : std::uint8_t { South, East, West, North, Back, Start, Other };

struct GamepadButtonEvent {
    std::int32_t instance = 0; ///< the controller's instance id
    GamepadButton button = GamepadButton::Other;
    bool down = true;
};

/// Whether the player can see and use the window. The last change of a poll is what counts.
enum class WindowPresence : std::uint8_t {
    Unchanged,
    Away, ///< minimised, hidden, lost the focus, or the app is going to the background
    Back, ///< shown, restored, focused again, or the app came to the foreground
};

/// Filled by Window::pollEvents once per frame; clear() keeps the vectors' capacity.
struct PlatformEvents {
    std::vector<PointerEvent> pointer; ///< in order; consecutive moves are merged into the last one
    std::vector<TouchEvent> touches;   ///< in order
    std::vector<KeyEvent> keys;        ///< in order
    std::vector<GamepadButtonEvent> gamepadButtons; ///< in order
    /// Characters typed (Unicode code points), and Input::kBackspace for each erasing key press.
    std::vector<char32_t> text;
    std::vector<std::int32_t> gamepadsAdded;   ///< device indices of controllers plugged in
    std::vector<std::int32_t> gamepadsRemoved; ///< instance ids of controllers pulled out
    Vec2 wheel{0, 0};                          ///< mouse wheel steps this frame (y up = away from the user)
    bool quit = false;
    bool resized = false;           ///< window or drawable size changed this frame
    bool enteredBackground = false; ///< the app went (or is going) to the background (mobile) this frame
    bool enteredForeground = false;
    WindowPresence presence = WindowPresence::Unchanged;

    void clear() {
        pointer.clear();
        touches.clear();
        keys.clear();
        gamepadButtons.clear();
        text.clear();
        gamepadsAdded.clear();
        gamepadsRemoved.clear();
        wheel = {0, 0};
        quit = resized = enteredBackground = enteredForeground = false;
        presence = WindowPresence::Unchanged;
    }
};

/// The sizes the event conversion needs: window coordinates (SDL's points) and drawable pixels.
struct SurfaceMetrics {
    int windowWidth = 1, windowHeight = 1;
    int drawableWidth = 1, drawableHeight = 1;
};

} // namespace engine
