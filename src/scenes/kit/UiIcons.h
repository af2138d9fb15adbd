// The UI's drawn icons (gear, speaker, note, star, share, trophy, home, back arrow, more games),
// painted by our own code as white shapes, anti-aliased, to be tinted by the image colour.
#pragma once

#include <memory>

#include "engine/ui/UiSprite.h"
#include "engine/ui/UiTextureLibrary.h"

/// Each icon is painted once into a square texture of PIXELS a side and kept in the UI's texture
/// library under "Icons/<name>"; drawn at up to about half that size on screen it stays crisp on
/// every canvas scale the supported shapes reach.
class UiIcons {
public:
    enum class Icon {
        Gear,
        Speaker,
        SpeakerOff,
        Note,
        NoteOff,
        Star,
        Share,
        Trophy,
        Home,
        Back,
        MoreGames,
        Heart,
        Person,
        Vibrate
    };
    static constexpr int PIXELS = 128;

    explicit UiIcons(engine::UiTextureLibrary& library) : m_library(library) {}

    std::shared_ptr<engine::UiSprite> Sprite(Icon icon);
    /// Whether the point (x, y), both in -1..1 with y up, lies in `icon`'s shape.
    static bool Inside(Icon icon, float x, float y);
    static const char* Name(Icon icon);

private:
    engine::UiTextureLibrary& m_library;
};
