// Per-frame input state, fed by a backend (SDL events) or injected by tests and the autoplay bot.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Types.h"
#include "engine/runtime/InputEvent.h"

namespace engine {

class PointerShield;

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

    /// The code point that stands for the erasing key (Backspace) among the typed characters.
    static constexpr char32_t kBackspace = 8;
    /// What was typed this frame, in order: characters and kBackspace. Only while text is wanted.
    static std::span<const char32_t> typed() { return s_typed; }
    /// A text field asks for the platform's text input (the desktop's keyboard text, the browser's
    /// field); backends deliver typed characters only while it is wanted.
    static void setTextWanted(bool wanted) { s_textWanted = wanted; }
    static bool textWanted() { return s_textWanted; }

    // --- injection: backends, tests, the autoplay bot ------------------------------------
    static void injectPointerMove(Vec2 position);
    static void injectPointerDown(Vec2 position, int button = 0);
    static void injectPointerUp(Vec2 position, int button = 0);
    /// A press and release at one point within the same frame (a quick tap).
    static void injectTap(Vec2 position);
    static void injectKeyDown(Key key);
    static void injectKeyUp(Key key);
    static void injectTouch(int fingerId, Vec2 position, TouchPhase phase);
    /// One typed character (a code point), or kBackspace.
    static void injectText(char32_t character);
    /// Any of the above as one event (a replay's). An event naming no valid key is dropped.
    static void inject(const InputEvent& event);

    // --- the queue, for recording and replaying sessions ----------------------------------
    /// Events injected since the last beginFrame, oldest first (valid until the next injection).
    static std::span<const InputEvent> queued() { return s_queue; }
    /// Drops the queued events from `index` on (those injected after the first `index`).
    static void discardQueuedFrom(std::size_t index);

    /// Applies the queued events and clears last frame's down/up flags (once per frame). A touch
    /// that begins and ends within one frame is Began in it and Ended in the next, so a quick tap
    /// on a slow frame is seen as one.
    static void beginFrame();
    /// Clears the state and the queue (the shield stays installed).
    static void reset();

    /// Presses that begin on `shield` are its own from then on (nullptr: none). Not owned; it must
    /// stay until it is replaced. Main thread.
    static void setShield(PointerShield* shield);
    static PointerShield* shield() { return s_shield; }

private:
    using Event = InputEvent;
    static constexpr int kButtons = 3;
    /// Whether the shield takes `e`: a press beginning on it, or a later event of such a press.
    static bool shielded(const Event& e);
    static void applyTouch(const Event& e);
    static inline PointerShield* s_shield = nullptr;
    static inline std::array<bool, kButtons> s_shieldedButtons{};
    static inline std::vector<int> s_shieldedFingers;
    static inline std::vector<Event> s_queue;
    static inline std::vector<Touch> s_touches;
    /// Ends of touches that began in the frame they ended in: applied at the next beginFrame.
    static inline std::vector<Event> s_deferredEnds;
    static inline std::vector<char32_t> s_typed;
    static inline bool s_textWanted = false;
    static inline Vec2 s_mouse{0};
    static inline std::array<bool, kButtons> s_held{}, s_down{}, s_up{};
    static inline std::array<bool, static_cast<int>(Key::Count)> s_keyHeld{}, s_keyDown{};
};

} // namespace engine
