// Per-frame input state, fed by a backend (SDL events) or injected by tests and the autoplay bot.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

/// F3 is the desktop's debug key (the ads test overlay).
enum class Key : std::uint8_t { Space, Back, Return, F3, Count };
enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};      ///< pixels, origin at the lower left
    Vec2 deltaPosition{0}; ///< since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

/// Everything a frame can learn about the player's hands. Positions are in pixels with the origin
/// at the lower left of the screen. Injected events take effect at the next beginFrame().
class Input {
public:
    static bool getMouseButtonDown(int button);
    static bool getMouseButton(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();
    static int touchCount();
    static const Touch& getTouch(int index);
    static bool getKeyDown(Key key);
    static bool getKey(Key key);

    // --- injection: backends, tests, the autoplay bot ------------------------------------
    static void injectPointerMove(Vec2 position);
    static void injectPointerDown(Vec2 position, int button = 0);
    static void injectPointerUp(Vec2 position, int button = 0);
    /// A press and release at one point within the same frame (a quick tap).
    static void injectTap(Vec2 position);
    static void injectKeyDown(Key key);
    static void injectKeyUp(Key key);
    static void injectTouch(int fingerId, Vec2 position, TouchPhase phase);

    /// Applies the queued events and clears last frame's down/up flags (once per frame).
    static void beginFrame();
    static void reset();

private:
    struct Event {
        enum class Type : std::uint8_t { Move, Down, Up, KeyDown, KeyUp, Touch } type;
        int code = 0;
        Vec2 position{0};
        TouchPhase phase = TouchPhase::Began;
    };
    static constexpr int kButtons = 3;
    static inline std::vector<Event> s_queue;
    static inline std::vector<Touch> s_touches;
    static inline Vec2 s_mouse{0};
    static inline std::array<bool, kButtons> s_held{}, s_down{}, s_up{};
    static inline std::array<bool, static_cast<int>(Key::Count)> s_keyHeld{}, s_keyDown{};
};

} // namespace engine
