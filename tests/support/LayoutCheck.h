// What the player sees of the UI in one frame, as screen boxes, and the rules a finished layout keeps.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Camera;
class SceneNode;
class World;
} // namespace engine
class TheStack;

namespace test_support {

/// A box on the screen in pixels, origin at the lower left.
struct ScreenBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    /// Overlapping by more than `slack` pixels both ways (boxes that only touch do not overlap).
    bool overlaps(const ScreenBox& o, float slack = 1.0f) const;
    /// Within `o`, each edge allowed `slack` pixels out.
    bool inside(const ScreenBox& o, float slack = 0.5f) const;
    /// Not reaching into `o` at all.
    bool outside(const ScreenBox& o, float slack = 0.5f) const;
    void add(const ScreenBox& o);
};

/// One thing on screen: a control (something to tap), a label's drawn text, a title.
struct LayoutItem {
    std::string what;                         ///< "canvas/.../node", for the messages
    ScreenBox box;                            ///< a control's rectangle; a text's drawn glyphs
    const engine::SceneNode* owner = nullptr; ///< the subtree the item's own parts live in
};

/// Read from every drawn screen-space canvas of the world: only what is active, enabled and not
/// faded out counts. Pages from any template are covered without listing them: every button is a
/// control, every label a text, and labels named "Title", "TitleText" or "Title…Text" are titles,
/// as is the 3D title logo (by the box its letters take on screen). A RectMask2D cuts what it masks:
/// only the part of a control or text inside its masks counts, nothing when none of it shows.
struct LayoutScene {
    ScreenBox screen;
    ScreenBox safe;
    std::vector<LayoutItem>
        controls; ///< buttons (not the full-screen backdrop), the HUD's counter and rescue button
    std::vector<LayoutItem> texts;       ///< every shown label, by the extent of its glyphs
    std::vector<LayoutItem> titles;      ///< the pages' titles, by their boxes
    std::vector<LayoutItem> hud;         ///< the HUD's counter, score and rescue button, by their boxes
    std::vector<std::string> overflows;  ///< labels whose text came out larger than their box
    std::vector<LayoutItem> hiddenParts; ///< graphics of slide elements that have finished hiding
    /// What shows through a page that covers the screen (its backdrop not opaque): one line each.
    std::vector<std::string> showThrough;
};

LayoutScene ReadLayout(engine::World& world);

/// Every rule the layout breaks, one line each; none for a finished layout:
///  - every control and every text lies inside the screen minus its safe area;
///  - no two controls overlap, and no control covers a text that is not its own;
///  - no text is larger than its box;
///  - an element that has slid out is wholly off the screen;
///  - a page that covers the screen (UIPage::m_bCoversScreen), once faded in, hides everything
///    beneath it: no text or control of a page under it and no 3D title logo shows through.
std::vector<std::string> LayoutProblems(const LayoutScene& layout);

/// The tower as the camera shows it: the swinging tile and the top placed tile project inside the
/// screen and clear of every title and HUD box. Sample it over a whole swing.
std::vector<std::string> TowerProblems(const LayoutScene& layout, const TheStack& stack,
                                       const engine::Camera& camera);

/// The lines joined for a test message.
std::string Describe(const std::vector<std::string>& problems);

} // namespace test_support
