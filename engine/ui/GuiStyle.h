// How the immediate-mode pass draws a label or a button: font, colours, alignment, padding.
#pragma once

#include "engine/math/Types.h"
#include "engine/ui/UiText.h"

namespace engine {

/// Sizes are screen pixels. A font size of 0 or less takes the skin's default size.
struct GuiStyle {
    int fontSize = 0;
    bool bold = false;
    Rgba textColor{1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    float padding = 4;                 ///< between the rectangle's edges and the text
    Rgba background{0, 0, 0, 0};       ///< drawn behind the text (alpha 0: nothing)
    Rgba hoverBackground{0, 0, 0, 0};  ///< buttons: under the pointer
    Rgba activeBackground{0, 0, 0, 0}; ///< buttons: pressed
};

/// The styles the pass uses when none is given. It stays as set until changed.
struct GuiSkin {
    static constexpr int kDefaultFontSize = 14;

    GuiStyle label;
    GuiStyle button{0,
                    false,
                    Rgba{1},
                    TextAnchor::MiddleCenter,
                    4,
                    Rgba{0.22f, 0.22f, 0.24f, 0.88f},
                    Rgba{0.32f, 0.32f, 0.36f, 0.92f},
                    Rgba{0.12f, 0.12f, 0.14f, 0.95f}};
};

} // namespace engine
