// The UI's procedural pictures: rounded panels, soft shadows, gradients, discs, the black overlay.
#pragma once

#include <memory>

#include "engine/math/Types.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/UiTextureLibrary.h"

/// Made once per name and kept in the UI's texture library. White pictures are meant to be
/// tinted by the image colour; rounded ones come as nine-slice sprites whose border is the radius.
class UiArt {
public:
    explicit UiArt(engine::UiTextureLibrary& library) : m_library(library) {}

    /// A white rounded rectangle with anti-aliased corners.
    std::shared_ptr<engine::UiSprite> Rounded(int radius);
    /// A black rounded rectangle fading out over `blur` pixels: a drop shadow for panels.
    std::shared_ptr<engine::UiSprite> Shadow(int radius, int blur);
    /// A white disc with an anti-aliased edge.
    std::shared_ptr<engine::UiSprite> Disc(int diameter);
    /// A coin in one picture, `diameter` pixels across: a `rim` disc, a `face` disc of 0.78 of it a
    /// little above the centre and a small `shine` disc up and to the left, each anti-aliased and
    /// laid over the one before. Drawn as a single quad where the same coin as three images would
    /// take a nine-sliced quad set each.
    std::shared_ptr<engine::UiSprite> Coin(int diameter, engine::Rgba rim, engine::Rgba face,
                                           engine::Rgba shine);
    /// Top-to-bottom gradient, 1 pixel wide (stretch it).
    engine::UiTexture* Gradient(const char* name, engine::Rgba8 top, engine::Rgba8 bottom);
    /// "Textures/black_bg": the fade overlay.
    engine::UiTexture* BlackBackground();

private:
    engine::UiTextureLibrary& m_library;
};
