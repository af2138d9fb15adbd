// SdlClipboard: SDL_SetClipboardText / SDL_GetClipboardText.
#include "engine/platform/SdlClipboard.h"

#include <SDL.h>

namespace engine {

// Copies text to and from the system clipboard through SDL; without the video subsystem, text()
// returns an empty string.
bool SdlClipboard::setText(std::string_view text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    // SDL needs a terminating null, which a string_view does not guarantee.
    const std::string copy(text);
    return SDL_SetClipboardText(copy.c_str()) == 0;
}

std::string SdlClipboard::text() const {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return {};
    char* raw = SDL_GetClipboardText();
    std::string out = raw ? raw : "";
    // SDL allocated the buffer for the caller, so it is released with SDL_free once copied.
    SDL_free(raw);
    return out;
}

} // namespace engine
