// What the game's page templates and the HUD share: the palette and a few composite widgets.
#pragma once

#include <string>

#include "engine/math/Types.h"

namespace engine {
class SceneNode;
class Slider;
class UiText;
} // namespace engine
class UiBuilder;

/// Colours follow the logo scene: the night-sky navy, white bold titles, the tower's tile colours
/// for buttons, a gold coin.
class PageKit {
public:
    static constexpr engine::Rgba kNavy{0.13f, 0.16f, 0.32f, 1};
    static constexpr engine::Rgba kNavyGlass{0.09f, 0.11f, 0.24f, 0.62f};
    static constexpr engine::Rgba kWhite{1, 1, 1, 1};
    static constexpr engine::Rgba kMist{0.86f, 0.90f, 1.0f, 1};
    static constexpr engine::Rgba kShadow{0.05f, 0.06f, 0.16f, 0.45f};
    static constexpr engine::Rgba kBlue{0.30f, 0.52f, 0.92f, 1};
    static constexpr engine::Rgba kGreen{0.30f, 0.78f, 0.45f, 1};
    /// The green of faces that carry white text (3:1 for large bold labels).
    static constexpr engine::Rgba kDeepGreen{0.10f, 0.48f, 0.24f, 1};
    static constexpr engine::Rgba kCoral{0.95f, 0.36f, 0.42f, 1};
    static constexpr engine::Rgba kOrange{1.0f, 0.58f, 0.26f, 1};
    static constexpr engine::Rgba kPurple{0.60f, 0.42f, 0.90f, 1};
    static constexpr engine::Rgba kGold{1.0f, 0.80f, 0.26f, 1};
    static constexpr engine::Rgba kGoldRim{0.93f, 0.58f, 0.12f, 1};
    static constexpr engine::Rgba kCoinShine{1, 1, 0.9f, 0.75f};

    /// A rectangle anchored at `anchor` of its parent (0..1 each way) with its pivot at `pivot`,
    /// `pos` from the anchor. A fixed-size holder anchored this way keeps what it holds steady on
    /// any screen, so slide helpers inside it can capture their positions early.
    static engine::SceneNode* Anchored(UiBuilder& b, engine::SceneNode* parent, const std::string& name,
                                       engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 pos,
                                       engine::Vec2 size);
    /// Moves an element's anchors to `anchor` of its parent (both the same point) and places it `pos`
    /// from there; its pivot and size stay. Returns the element.
    static engine::SceneNode* Pin(engine::SceneNode* element, engine::Vec2 anchor, engine::Vec2 pos);
    /// A progress meter: a faint rounded track with an amber fill, a slider nobody can drag.
    static engine::Slider* Meter(UiBuilder& b, engine::SceneNode* parent, const std::string& name,
                                 engine::Vec2 pos, engine::Vec2 size);
    /// A coin: a gold disc on a darker rim with a soft highlight, `diameter` across.
    static engine::SceneNode* Coin(UiBuilder& b, engine::SceneNode* parent, const std::string& name,
                                   engine::Vec2 pos, float diameter);
    /// The same coin in a single picture: one quad to draw, for the coins that fly by the dozen.
    static engine::SceneNode* FlatCoin(UiBuilder& b, engine::SceneNode* parent, const std::string& name,
                                       engine::Vec2 pos, float diameter);
    /// A bold label with a soft shadow under it: the holder (returned) carries the shadow and then
    /// the label, both named after `name`; `label` receives the front one.
    static engine::SceneNode* ShadowedLabel(UiBuilder& b, engine::SceneNode* parent, const std::string& name,
                                            const std::string& text, int fontSize, engine::Vec2 pos,
                                            engine::Vec2 size, engine::Rgba colour, engine::UiText** label,
                                            engine::UiText** shadow = nullptr);
};
