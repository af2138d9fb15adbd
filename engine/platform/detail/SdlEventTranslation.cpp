// SDL event conversion: coordinates to lower-left drawable pixels, keys to the engine's few keys,
// controller buttons by their place on the pad, window and app state to the window's presence.
#include "engine/platform/detail/SdlEventTranslation.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_touch.h>

namespace engine {
namespace {

// Turns one SDL event at a time into entries of a PlatformEvents that the caller owns and passes
// in again for the next event. translateSdlEvent switches on the event type and uses the small
// helpers for buttons, keys, text, presence and positions. Lists grow in arrival order, wheel
// steps add up, flags are only set and presence keeps the latest change; nothing here clears them
// between batches. Mouse and finger positions both end up in drawable pixels with y growing
// upwards.
int buttonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        // SDL counts left 1, middle 2, right 3, so the cases above reorder them. Side buttons keep
        // SDL's number: X1 stays 4, and index 3 is never given out.
        return sdlButton;
    }
}

/// False for keys the engine does not name.
bool keyFor(SDL_Keycode code, Key& key) {
    // On false, `key` is left as it was, so the caller must look at the result before using it.
    switch (code) {
    case SDLK_SPACE:
        key = Key::Space;
        return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        key = Key::Back;
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        key = Key::Return;
        return true;
    case SDLK_F3:
        key = Key::F3;
        return true;
    default:
        return false;
    }
}

/// The code points of a UTF-8 text; a malformed sequence is skipped a byte at a time.
void appendUtf8(const char* text, std::vector<char32_t>& out) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and let them pass as
    // ASCII below.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char lead = *p;
        // The lead byte's top bits tell the length: 0 is one byte, 110 two, 1110 three, 11110
        // four. A stray continuation byte (10) or another pattern gives 0.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // Keeps only the lead byte's payload bits. For C3 A9, C3 gives 3, then (3 << 6) | 0x29
        // makes 0xE9.
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool ok = length > 0;
        // Stops at the first byte that is no continuation. The terminating zero is such a byte, so
        // a sequence cut short never reads past the end of the text.
        for (int i = 1; ok && i < length; ++i) {
            ok = (p[i] & 0xC0) == 0x80;
            c = (c << 6) | (p[i] & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is dropped, so a good character right behind it survives: C3 41
            // still yields 'A'.
            ++p;
            continue;
        }
        out.push_back(c);
        p += length;
    }
}

GamepadButton gamepadButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    default:
        // Shoulder, stick and D-pad buttons all arrive as Other: a press is seen, but which one is
        // lost.
        return GamepadButton::Other;
    }
}

/// What a window event says about the player's view of the window; Unchanged for the rest.
WindowPresence presenceOf(Uint8 windowEvent) {
    // Losing the focus counts as Away even if the window can still be seen.
    switch (windowEvent) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return WindowPresence::Away;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return WindowPresence::Back;
    default:
        return WindowPresence::Unchanged;
    }
}

// Folds a move into the entry just before it, if that is also a move from the same kind of source.
// A button event between two moves keeps them apart, so Move, Move, Down, Move becomes Move, Down,
// Move and a press keeps its place.
void addPointer(PlatformEvents& out, const PointerEvent& e) {
    if (e.kind == PointerEvent::Kind::Move && !out.pointer.empty() &&
        out.pointer.back().kind == PointerEvent::Kind::Move && out.pointer.back().fromTouch == e.fromTouch) {
        out.pointer.back().position = e.position; // only the latest position of a run of moves matters
        return;
    }
    out.pointer.push_back(e);
}

} // namespace

Vec2 windowPointToPixels(float x, float y, const SurfaceMetrics& m) {
    // A window size of zero falls back to a scale of 1 instead of dividing by zero. With an
    // 800x600 window on a 1600x1200 drawable both scales are 2, and the point (0, 0) becomes (1,
    // 1199).
    const float sx = m.windowWidth > 0 ? static_cast<float>(m.drawableWidth) / m.windowWidth : 1.0f;
    const float sy = m.windowHeight > 0 ? static_cast<float>(m.drawableHeight) / m.windowHeight : 1.0f;
    // SDL reports the window point under the cursor; its centre in pixels is (point + ½) × scale.
    return {(x + 0.5f) * sx, m.drawableHeight - (y + 0.5f) * sy};
}

void translateSdlEvent(const SDL_Event& event, const SurfaceMetrics& metrics, PlatformEvents& out) {
    switch (event.type) {
    case SDL_QUIT:
        out.quit = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        // SDL sends a "will" and a "did" event for one change; both set the same flag, so the pair
        // reads as one within a batch.
        out.enteredBackground = true;
        out.presence = WindowPresence::Away;
        break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
        out.enteredForeground = true;
        out.presence = WindowPresence::Back;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESIZED)
            out.resized = true;
        // Unchanged is not stored, as a resize or move would otherwise wipe out an Away or Back
        // from earlier in the batch.
        if (const WindowPresence p = presenceOf(event.window.event); p != WindowPresence::Unchanged)
            out.presence = p;
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        out.gamepadButtons.push_back({static_cast<std::int32_t>(event.cbutton.which),
                                      gamepadButton(event.cbutton.button),
                                      event.type == SDL_CONTROLLERBUTTONDOWN});
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For an added controller SDL gives the device index, while removal and button events
        // carry the instance id. The two numbers must not be compared directly.
        out.gamepadsAdded.push_back(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        out.gamepadsRemoved.push_back(event.cdevice.which);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        PointerEvent e;
        e.kind = event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up;
        e.button = buttonIndex(event.button.button);
        // SDL can also make mouse events out of touches and marks them with this id, so one tap
        // may show up both here and in the touches.
        e.fromTouch = event.button.which == SDL_TOUCH_MOUSEID;
        e.position = windowPointToPixels(static_cast<float>(event.button.x),
                                         static_cast<float>(event.button.y), metrics);
        addPointer(out, e);
        break;
    }
    case SDL_MOUSEMOTION: {
        PointerEvent e;
        e.kind = PointerEvent::Kind::Move;
        e.fromTouch = event.motion.which == SDL_TOUCH_MOUSEID;
        e.position = windowPointToPixels(static_cast<float>(event.motion.x),
                                         static_cast<float>(event.motion.y), metrics);
        addPointer(out, e);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // With natural scrolling SDL reports reversed steps; the sign is turned back so that a
        // direction means the same on each setup.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        out.wheel += Vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) * flip;
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        TouchEvent t;
        t.fingerId = static_cast<std::int64_t>(event.tfinger.fingerId);
        t.phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                  : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                               : TouchPhase::Moved;
        // Finger coordinates are 0..1 across the window, top left origin.
        t.position = {event.tfinger.x * metrics.drawableWidth,
                      (1.0f - event.tfinger.y) * metrics.drawableHeight};
        // Finger moves are not folded together as pointer moves are. A finger a quarter of the way
        // down a 1200-pixel-high drawable gets y = 900.
        out.touches.push_back(t);
        break;
    }
    case SDL_TEXTINPUT:
        appendUtf8(event.text.text, out.text);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Backspace erases in a text field, repeats included; it is no key of the game's.
        if (event.key.keysym.sym == SDLK_BACKSPACE) {
            // Goes into the same list as typed characters, so typing and erasing keep their order.
            // The release is dropped.
            if (event.type == SDL_KEYDOWN) out.text.push_back(Input::kBackspace);
            break;
        }
        KeyEvent k;
        // An unnamed key is still passed on, with `known` false and its raw code in `sdlKey`.
        k.known = keyFor(event.key.keysym.sym, k.key);
        k.down = event.type == SDL_KEYDOWN;
        k.repeat = event.key.repeat != 0;
        k.alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        k.sdlKey = event.key.keysym.sym;
        out.keys.push_back(k);
        break;
    }
    default:
        break;
    }
}

} // namespace engine
