// WebTextField: the hidden input, listened to from here so the page's HTML stays plain.
#include "engine/platform/web/WebTextField.h"

#include <SDL2/SDL_events.h>
#include <emscripten/emscripten.h>

#include <cstring>

namespace {

// The element keeps a few characters of its own before the caret: a phone's keyboard sends an
// erase only when there is something to erase, so an erase shows as the value growing shorter.
// clang-format off
EM_JS(void, brickloft_text_field, (int wanted), {
    var field = Module.brickloftTextField;
    if (!field) {
        var padding = "    ";
        field = Module.brickloftTextField = document.createElement("input");
        field.type = "text";
        field.setAttribute("autocomplete", "off");
        field.setAttribute("autocorrect", "off");
        field.setAttribute("autocapitalize", "off");
        field.setAttribute("spellcheck", "false");
        field.setAttribute("enterkeyhint", "done");
        field.setAttribute("aria-label", "Name");
        field.id = "brickloft-text";
        // 16 px: a smaller font makes a phone zoom the page when the field takes the focus.
        field.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;" +
            "border:0;padding:0;margin:0;font-size:16px;pointer-events:none;z-index:-1";
        var reset = function() {
            field.value = padding;
            field.setSelectionRange(padding.length, padding.length);
        };
        field.addEventListener("input", function() {
            var value = field.value;
            var kept = 0;
            while (kept < padding.length && kept < value.length && value[kept] === padding[kept]) kept++;
            for (var erased = padding.length - kept; erased > 0; erased--) _brickloft_text_typed(8);
            for (var ch of value.slice(kept)) _brickloft_text_typed(ch.codePointAt(0));
            reset();
        });
        // Keys typed here are the field's: SDL's own listeners on the window would type them again.
        // Return and Escape go on to the game (done, back).
        ["keydown", "keypress", "keyup"].forEach(function(name) {
            field.addEventListener(name, function(e) {
                if (e.key !== "Enter" && e.key !== "Escape") e.stopPropagation();
            });
        });
        field.brickloftFocus = function() {
            if (!field.brickloftWanted) return;
            if (document.activeElement !== field) field.focus({ preventScroll: true });
            reset();
        };
        ["touchend", "pointerup", "click"].forEach(function(name) {
            window.addEventListener(name, field.brickloftFocus, true);
        });
        document.body.appendChild(field);
    }
    field.brickloftWanted = wanted !== 0;
    if (field.brickloftWanted) {
        field.brickloftFocus();
    } else {
        field.blur();
        field.value = "";
    }
});
// clang-format on

void pushKey(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SDLK_BACKSPACE;
    event.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    SDL_PushEvent(&event);
}

/// `codepoint` as UTF-8 into `out` (at least 5 bytes), 0-terminated.
void utf8(char32_t c, char* out) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    *out = '\0';
}

} // namespace

/// From the field's listener: one character typed (a code point), or 8 for one erased. Queued as
/// SDL's events, so they reach the game in the next frame as keyboard text does.
extern "C" EMSCRIPTEN_KEEPALIVE void brickloft_text_typed(int codepoint) {
    if (codepoint == 8) {
        pushKey(SDL_KEYDOWN);
        pushKey(SDL_KEYUP);
        return;
    }
    if (codepoint <= 0 || codepoint > 0x10FFFF) return;
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    utf8(static_cast<char32_t>(codepoint), event.text.text);
    SDL_PushEvent(&event);
}

namespace engine {

void WebTextField::setWanted(bool wanted) {
    if (wanted == m_wanted) return;
    m_wanted = wanted;
    brickloft_text_field(wanted ? 1 : 0);
}

} // namespace engine
