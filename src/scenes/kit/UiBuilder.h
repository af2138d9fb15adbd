// Authoring helpers for UI templates: rectangles, images, labels and buttons in one call each.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "engine/math/Types.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiText.h"
#include "scenes/kit/UiIcons.h"

namespace engine {
class Button;
class SceneNode;
class UiImage;
class UiTextureLibrary;
class World;
} // namespace engine

/// Positions are anchored positions from the parent's centre in canvas units (720 x 1280 for a
/// page). Without a texture library the art is left out (plain colour quads).
class UiBuilder {
public:
    UiBuilder(engine::World& world, engine::UiTextureLibrary* textures)
        : m_world(world), m_textures(textures) {}

    engine::SceneNode* Rect(engine::SceneNode* parent, const std::string& name, engine::Vec2 pos,
                            engine::Vec2 size);
    /// Fills the parent, inset by `inset` on every side.
    engine::SceneNode* Stretch(engine::SceneNode* parent, const std::string& name, float inset = 0);
    /// A tinted image; with a bordered sprite it is drawn nine-sliced.
    engine::UiImage* Image(engine::SceneNode* parent, const std::string& name, engine::Vec2 pos,
                           engine::Vec2 size, engine::Rgba colour,
                           std::shared_ptr<const engine::UiSprite> sprite = nullptr);
    /// A rounded panel with a soft drop shadow behind it (the shadow is a sibling drawn first).
    engine::UiImage* Panel(engine::SceneNode* parent, const std::string& name, engine::Vec2 pos,
                           engine::Vec2 size, engine::Rgba colour, int radius);
    /// One line that shrinks (down to half its size) rather than spill out of its box.
    engine::UiText* Label(engine::SceneNode* parent, const std::string& name, const std::string& text,
                          int fontSize, engine::Vec2 pos, engine::Vec2 size, engine::Rgba colour,
                          bool bold = false, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    /// A label whose lines wrap at spaces to stay inside its box, shrinking too if they still do not fit.
    engine::UiText* Paragraph(engine::SceneNode* parent, const std::string& name, const std::string& text,
                              int fontSize, engine::Vec2 pos, engine::Vec2 size, engine::Rgba colour,
                              bool bold = false);

    /// The smallest size a label of `fontSize` shrinks to.
    static int MinFitSize(int fontSize) { return std::max(10, fontSize / 2); }
    /// A button named `name` (the name pages tell buttons apart by): shadow, darker lip, rounded
    /// face (the hit graphic, with touch radii) and a bold label.
    engine::Button* Button(engine::SceneNode* parent, const std::string& name, const std::string& label,
                           engine::Vec2 pos, engine::Vec2 size, engine::Rgba face,
                           engine::Rgba text = {1, 1, 1, 1}, int fontSize = 40);

    std::shared_ptr<engine::UiSprite> RoundedSprite(int radius);
    /// A drawn icon (UiIcons) tinted `colour`, `size` across; without a texture library a plain quad.
    engine::UiImage* Icon(engine::SceneNode* parent, const std::string& name, UiIcons::Icon icon,
                          engine::Vec2 pos, float size, engine::Rgba colour);
    /// A button as Button() with an empty label and `icon` on its face, 0.56 of its smaller side.
    engine::Button* IconButton(engine::SceneNode* parent, const std::string& name, UiIcons::Icon icon,
                               engine::Vec2 pos, engine::Vec2 size, engine::Rgba face,
                               engine::Rgba colour = {1, 1, 1, 1});
    /// A coin painted in one picture (UiArt::Coin); nullptr without a texture library.
    std::shared_ptr<engine::UiSprite> CoinSprite(int diameter, engine::Rgba rim, engine::Rgba face,
                                                 engine::Rgba shine);

private:
    engine::World& m_world;
    engine::UiTextureLibrary* m_textures;
};
