// The clipboard of the window system, through SDL.
#pragma once

#include "engine/platform/Clipboard.h"

namespace engine {

/// Needs SDL's video subsystem (a window); without it setText answers false.
class SdlClipboard : public Clipboard {
public:
    bool setText(std::string_view text) override;
    std::string text() const override;
};

} // namespace engine
