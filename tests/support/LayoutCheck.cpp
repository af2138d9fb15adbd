// LayoutCheck: screen boxes from the canvases, the rules, and the tower's projection.
#include "support/LayoutCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/TheStack.h"
#include "presentation/Hud.h"
#include "presentation/LogoPlacement.h"
#include "ui/UIPage.h"
#include "ui/UISlide.h"
#include "ui/pages/UIHudMenu.h"

namespace test_support {
namespace {

using engine::SceneNode;
using engine::Vec2;
using engine::Vec3;

/// Less than this much opacity is faded out: not seen, not counted.
constexpr float kSeen = 0.02f;

/// From the canvas down: "LosePage/SafeArea/RepplayButton".
std::string pathOf(const SceneNode* n) {
    // Names are put in front while climbing, and the climb ends at the first canvas met, which is
    // included. Under a nested canvas the path therefore starts at that one, not at the root
    // canvas. A null node gives "".
    std::string path;
    for (; n; n = n->parent()) {
        path = n->name() + (path.empty() ? "" : "/" + path);
        if (n->getComponent<engine::Canvas>()) break;
    }
    return path;
}

/// On an overlay canvas world positions are screen pixels.
ScreenBox boxOfCorners(const SceneNode& node, const engine::UiRect& local) {
    // All four corners go through the node's transform, so a turned or scaled node still gets an
    // upright box around it: a 100x100 square turned by 45 degrees comes out about 141 wide. The
    // result is in pixels only where world positions are.
    const std::array<Vec3, 4> corners = {node.transformPoint({local.xMin(), local.yMin(), 0}),
                                         node.transformPoint({local.xMin(), local.yMax(), 0}),
                                         node.transformPoint({local.xMax(), local.yMax(), 0}),
                                         node.transformPoint({local.xMax(), local.yMin(), 0})};
    ScreenBox b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec3& c : corners)
        b.add({c.x, c.y, c.x, c.y});
    return b;
}

ScreenBox boxOf(engine::RectTransform& rt) {
    // The chain is synced before the rectangle and the node's transform are read, so both belong
    // to the same layout.
    rt.syncChain();
    return boxOfCorners(*rt.node(), rt.rect());
}

bool seen(const SceneNode& node) {
    // The group alpha must be above kSeen: at exactly 0.02 the node already counts as faded out.
    return node.activeInHierarchy() && engine::CanvasGroup::effective(&node).alpha > kSeen;
}

bool seen(const engine::Graphic& g) {
    // The graphic's own alpha and the alpha of its groups are held against kSeen one at a time,
    // not multiplied: 0.1 inside a group at 0.1 still counts as seen.
    return g.isActiveAndEnabled() && g.color.a > kSeen && seen(*g.node());
}

bool isTitle(const std::string& name) {
    if (name == "Title" || name == "TitleText") return true;
    // The length test asks for at least one letter between "Title" and "Text": "TitleShopText"
    // passes, "TitleBar" does not. The bare "TitleText" has been accepted above.
    return name.rfind("Title", 0) == 0 && name.size() > 9 && name.compare(name.size() - 4, 4, "Text") == 0;
}

/// The glyphs as UiText places them in its rectangle.
engine::UiRect drawnRect(const engine::UiText& text, const engine::UiRect& r) {
    const Vec2 size = text.nativeSize();
    // The alignment is read as a cell of a 3x3 grid, row by row from the upper left: value 5 is
    // column 2, row 1, the middle of the right edge. A reordered enum would break this.
    const int column = static_cast<int>(text.alignment()) % 3;
    const int row = static_cast<int>(text.alignment()) / 3;
    // The spare width is shared out by column. An 80 wide text in a 200 wide box starts 0, 60 or
    // 120 from the left. When the text is wider than the box the spare width is negative, and a
    // centred text sticks out on both sides.
    const float x = r.xMin() + (r.width - size.x) * 0.5f * static_cast<float>(column);
    // y grows upwards, so row 0 hangs the text from the top edge and each further row lowers it by
    // half the spare height.
    const float y = r.yMax() - size.y - (r.height - size.y) * 0.5f * static_cast<float>(row);
    return {x, y, size.x, size.y};
}

std::string fmt(const ScreenBox& b) {
    char s[96];
    std::snprintf(s, sizeof s, "(%.0f,%.0f)-(%.0f,%.0f)", b.x0, b.y0, b.x1, b.y1);
    return s;
}

/// What the masks above `node` let show of `box` (RectMask2D cuts drawing and touches alike);
/// false when nothing of it shows.
bool clipToMasks(const SceneNode* node, ScreenBox& box) {
    // The walk starts at `node` itself, so a mask on the same node cuts too. Masks that are
    // disabled or have no RectTransform are passed over.
    for (const SceneNode* n = node; n; n = n->parent()) {
        const auto* mask = n->getComponent<engine::RectMask2D>();
        auto* rt = n->getComponent<engine::RectTransform>();
        if (!mask || !mask->isActiveAndEnabled() || !rt) continue;
        const ScreenBox m = boxOf(*rt);
        // The box is narrowed in place, mask after mask: 0 to 100 under a mask from 40 to 200
        // leaves 40 to 100.
        box = {std::max(box.x0, m.x0), std::max(box.y0, m.y0), std::min(box.x1, m.x1),
               std::min(box.y1, m.y1)};
        // An empty or inverted box stays in `box` here, so a caller must drop it when the answer
        // is false.
        if (box.x1 <= box.x0 || box.y1 <= box.y0) return false;
    }
    return true;
}

// A node counts as within itself. A null `node` or a null `owner` gives false.
bool within(const SceneNode* node, const SceneNode* owner) {
    for (; node; node = node->parent())
        if (node == owner) return true;
    return false;
}

/// Reads one frame into `out`. The slide elements that have finished hiding are found first: their
/// parts are checked as hidden parts only, not as controls and texts.
struct Reader {
    LayoutScene& out;
    // Filled by readHidden and asked through hidden(), so readHidden must have run over every
    // canvas before texts, buttons or the HUD are read.
    std::vector<const SceneNode*> slidOut;

    bool hidden(const SceneNode* node) const {
        return std::any_of(slidOut.begin(), slidOut.end(),
                           [node](const SceneNode* h) { return within(node, h); });
    }
    void readText(engine::UiText& text);
    void readButtons(SceneNode& root);
    void readHidden(SceneNode& root);
    void readHud();
};

void Reader::readText(engine::UiText& text) {
    // A text of no size would give a box that is a mere point, so it is left out along with empty,
    // unseen and slid-out ones.
    if (!seen(text) || text.text().empty() || text.nativeSize() == Vec2(0) || hidden(text.node())) return;
    engine::RectTransform* rt = text.rectTransform();
    if (!rt) return;
    // boxOf is no use here, since the glyphs' rectangle is wanted and not the node's own, so the
    // sync it would do is done by hand.
    rt->syncChain();
    const engine::UiRect r = rt->rect();
    const SceneNode* n = text.node();
    const std::string what = pathOf(n) + " \"" + text.text() + "\"";
    ScreenBox drawn = boxOfCorners(*n, drawnRect(text, r));
    // Leaving here also skips the overflow and title checks below, so a label that is wholly
    // masked reports nothing.
    if (!clipToMasks(n, drawn)) return; // masked away: not on screen
    out.texts.push_back({what, drawn, n});
    const Vec2 size = text.nativeSize();
    constexpr float kSlack = 1.5f; // units: whole pixels of a small canvas scale
    // Both sizes are in the label's own units, before any canvas scale: a 200 wide box accepts
    // text up to 201.5 wide.
    if (size.x > r.width + kSlack || size.y > r.height + kSlack) {
        char s[128];
        std::snprintf(s, sizeof s, ": text %.0fx%.0f in a %.0fx%.0f box", size.x, size.y, r.width, r.height);
        out.overflows.push_back(what + s);
    }
    // A title is kept by its whole rectangle, neither shrunk to the glyphs nor cut by masks, so
    // the tower has to stay clear of all of it.
    if (isTitle(n->name())) out.titles.push_back({what, boxOf(*rt), n});
}

void Reader::readButtons(SceneNode& root) {
    for (engine::Button* b : root.getComponentsInChildren<engine::Button>(false)) {
        // A button that is not interactable is no control, so the safe area and overlap rules do
        // not apply to it.
        if (!b->isActiveAndEnabled() || !b->interactable || !seen(*b->node()) || hidden(b->node())) continue;
        if (b->node()->name() == "DarkPanel") continue; // the page's backdrop: all of the screen by design
        if (engine::RectTransform* rt = b->node()->getComponent<engine::RectTransform>()) {
            ScreenBox box = boxOf(*rt);
            // The box is what remains after the masks: a button scrolled halfway out of a masked
            // list is judged by the half that shows.
            if (clipToMasks(b->node(), box)) out.controls.push_back({pathOf(b->node()), box, b->node()});
        }
    }
}

void Reader::readHidden(SceneNode& root) {
    for (UISlide* slide : root.getComponentsInChildren<UISlide>(false)) {
        // A slide that is still moving is passed over, so its parts go on being checked as
        // ordinary controls and texts until the factor drops below 0.01.
        if (!slide->m_bHide || slide->m_fTransitionFactor >= 0.01f) continue;
        slidOut.push_back(slide->node());
        for (engine::Graphic* g : slide->getComponentsInChildren<engine::Graphic>(false)) {
            engine::RectTransform* rt = g->rectTransform();
            // Only the graphic's own alpha is looked at, unlike in seen(): a part of a faded group
            // is still listed, and must be off the screen.
            if (!rt || !g->isActiveAndEnabled() || g->color.a <= kSeen) continue;
            // The box is not cut by masks, and the owner is the slide rather than the graphic.
            out.hiddenParts.push_back({pathOf(g->node()), boxOf(*rt), slide->node()});
        }
    }
}

/// The HUD's own pieces, which are not buttons: the counter (while it shows) and the rescue button.
void Reader::readHud() {
    if (const TheStack* stack = TheStack::instance.get())
        if (SceneNode* icon = stack->m_coin.get(); icon && icon->parent()) {
            // The counter is reached from its icon: the icon's parent is the group, and the
            // group's child "Back" gives the box. Renaming that child would drop the counter from
            // the checks without a message.
            SceneNode* group = icon->parent();
            SceneNode* back = group->findChild("Back");
            auto* rt = back ? back->getComponent<engine::RectTransform>() : nullptr;
            if (rt && seen(*back)) {
                // The owner is the whole group, not the back, so labels inside the group count as
                // the counter's own and are not reported as covered by it.
                const LayoutItem counter{pathOf(back), boxOf(*rt), group};
                out.controls.push_back(counter);
                out.hud.push_back(counter);
            }
        }
    if (const Hud* hud = Hud::instance.get())
        if (engine::RectTransform* rt = hud->m_recuseButton.get();
            rt && seen(*rt->node()) && !hidden(rt->node())) {
            const LayoutItem rescue{pathOf(rt->node()), boxOf(*rt), rt->node()};
            // A rescue button waiting off the screen is neither a control nor a HUD box. Without
            // this test LayoutProblems would report it as outside the safe area.
            if (rescue.box.overlaps(out.screen, 0.5f)) {
                out.controls.push_back(rescue);
                out.hud.push_back(rescue);
            }
        }
    if (const UIHudMenu* page = UIHudMenu::instance.get())
        if (engine::UiText* score = page->m_scoreText.get(); score && seen(*score))
            if (engine::RectTransform* rt = score->rectTransform())
                out.hud.push_back({pathOf(score->node()), boxOf(*rt), score->node()});
}

} // namespace

bool ScreenBox::overlaps(const ScreenBox& o, float slack) const {
    // The shared width and height must both exceed the slack, and they are negative for boxes that
    // lie apart. With a slack of 1, spans of 0 to 100 and 99.5 to 200 share 0.5 and do not
    // overlap.
    return std::min(x1, o.x1) - std::max(x0, o.x0) > slack && std::min(y1, o.y1) - std::max(y0, o.y0) > slack;
}

bool ScreenBox::inside(const ScreenBox& o, float slack) const {
    return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
}

bool ScreenBox::outside(const ScreenBox& o, float slack) const {
    // Being past one edge is enough. This is not the opposite of inside(): a box across the
    // screen's border is neither.
    return x1 <= o.x0 + slack || x0 >= o.x1 - slack || y1 <= o.y0 + slack || y0 >= o.y1 - slack;
}

void ScreenBox::add(const ScreenBox& o) {
    // Starting from an inverted box (1e9 to -1e9), the first point added becomes the box, which
    // the projecting loops below rely on.
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

/// The 3D title logo, drawn by its own camera: a title too, by the box its letters take on screen.
void readTitleLogo(engine::World& world, LayoutScene& out) {
    for (const LogoPlacement* placement : world.findObjectsOfType<LogoPlacement>()) {
        const engine::Camera* camera = placement->m_logoCamera.get();
        if (!placement->node()->activeInHierarchy() || !camera || !camera->isActiveAndEnabled()) continue;
        ScreenBox box{1e9f, 1e9f, -1e9f, -1e9f};
        // The camera's matrices once per frame read, not once per vertex: the same projection the
        // camera gives worldToScreenPoint, without rebuilding (and inverting) it thousands of times.
        const engine::CameraView view = camera->view();
        for (const engine::MeshFilter* mesh : placement->getComponentsInChildren<engine::MeshFilter>(false)) {
            const engine::Mat4& toWorld = mesh->node()->localToWorld();
            for (const Vec3& p : mesh->mesh().positions) {
                // The 1 as fourth component makes the position a point, so the node's translation
                // applies to it.
                const Vec3 s = view.worldToScreen(Vec3(toWorld * engine::Vec4(p, 1.0f)));
                box.add({s.x, s.y, s.x, s.y});
            }
        }
        // With no vertices the box is still inverted (x0 1e9, x1 -1e9), and no title is added.
        if (box.x0 <= box.x1) out.titles.push_back({"the title logo", box, placement->node()});
    }
}

/// The front-most page that covers the screen and has faded in, and whether its backdrop hides
/// all beneath it.
struct Cover {
    // Null when no page covers the screen; the other two fields mean something only when it is
    // set.
    const UIPage* page = nullptr;
    int order = -1;
    bool opaque = false;
};

Cover frontCover(engine::UiSystem& ui) {
    Cover cover;
    for (engine::Canvas* canvas : ui.canvases()) {
        const UIPage* page = canvas->getComponent<UIPage>();
        if (!page || !page->m_bCoversScreen || !canvas->isActiveAndEnabled() || !page->IsEnabled()) continue;
        if (engine::CanvasGroup::effective(page->node()).alpha < 0.99f) continue; // still fading in
        const int order = canvas->rootCanvas()->renderOrder();
        // On equal orders the later canvas takes over: with orders 3, 5 and 5 the second 5 is the
        // cover.
        if (order < cover.order) continue;
        const engine::UiImage* veil = page->m_darkBG.get();
        // A page without a backdrop, or with a disabled one, counts as see-through.
        cover = {page, order, veil && veil->isActiveAndEnabled() && veil->color.a >= 0.99f};
    }
    return cover;
}

/// Under a cover whose backdrop lets light through: every text and control of the canvases
/// beneath it, and the 3D title logo, are things the player sees through it.
void readShowThrough(engine::UiSystem& ui, engine::World& world, const Cover& cover, LayoutScene& out) {
    // `cover.page` must not be null; ReadLayout checks it before calling.
    const std::string over = " shows through " + cover.page->node()->name();
    for (engine::Canvas* canvas : ui.canvases()) {
        // Only orders strictly below the cover count, so the cover's own canvas is not reported as
        // showing through itself.
        if (!canvas->isActiveAndEnabled() || !canvas->isScreenSpace() ||
            canvas->rootCanvas()->renderOrder() >= cover.order)
            continue;
        for (engine::Graphic* g : canvas->graphics())
            if (auto* text = dynamic_cast<engine::UiText*>(g); text && seen(*text) && !text->text().empty())
                out.showThrough.push_back(pathOf(text->node()) + " \"" + text->text() + "\"" + over);
        // The search from a root canvas goes down through its whole subtree, so searching nested
        // canvases as well would list their buttons twice.
        if (canvas->isRootCanvas())
            for (engine::Button* b : canvas->node()->getComponentsInChildren<engine::Button>(false))
                if (b->isActiveAndEnabled() && seen(*b->node()) && b->node()->name() != "DarkPanel")
                    out.showThrough.push_back(pathOf(b->node()) + over);
    }
    // The logo is read into a scratch scene, because here it is wanted as a line of text and must
    // not join the titles of `out`.
    LayoutScene logo;
    readTitleLogo(world, logo);
    for (const LayoutItem& t : logo.titles)
        out.showThrough.push_back(t.what + over);
}

LayoutScene ReadLayout(engine::World& world) {
    LayoutScene out;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    out.screen = {0, 0, w, h};
    const engine::ScreenArea safe = engine::Screen::safeArea();
    // The safe area comes as a corner and a size and is turned into edges: y 60 with height 1800
    // becomes 60 to 1860.
    out.safe = {safe.x, safe.y, safe.x + safe.width, safe.y + safe.height};
    engine::UiSystem* ui = engine::UiSystem::current();
    // Without a UI system the result holds just the two boxes, and the logo is not read either.
    if (!ui) return out;
    Reader reader{out, {}};
    // A modal page in front (its backdrop dims and blocks what is behind it) hides the pages
    // behind it from the player: only it and what draws over it count.
    int front = -1;
    for (engine::Canvas* canvas : ui->canvases())
        if (const UIPage* page = canvas->getComponent<UIPage>();
            page && canvas->isActiveAndEnabled() && page->IsEnabled() && page->IsModalUI())
            front = std::max(front, canvas->rootCanvas()->renderOrder());
    const Cover cover = frontCover(*ui);
    if (cover.page && !cover.opaque) readShowThrough(*ui, world, cover, out);
    const auto drawn = [front](engine::Canvas* c) {
        // The modal page's own order passes: with a modal at 10, a canvas at 5 is dropped while
        // those at 10 and 12 are read.
        return c->isActiveAndEnabled() && c->isScreenSpace() && c->rootCanvas()->renderOrder() >= front;
    };
    // A pass of its own over all canvases, ahead of the next loop, because hidden() needs the full
    // list of slid-out elements. Only roots are searched, as the search covers their subtrees.
    for (engine::Canvas* canvas : ui->canvases())
        if (drawn(canvas) && canvas->isRootCanvas()) reader.readHidden(*canvas->node());
    for (engine::Canvas* canvas : ui->canvases()) {
        if (!drawn(canvas)) continue;
        for (engine::Graphic* g : canvas->graphics())
            if (auto* text = dynamic_cast<engine::UiText*>(g)) reader.readText(*text);
        if (canvas->isRootCanvas()) reader.readButtons(*canvas->node());
    }
    reader.readHud();
    // Under a see-through cover the logo has been reported by readShowThrough, and under an opaque
    // one it is out of sight, so it is a title only when nothing covers the screen.
    if (!cover.page) readTitleLogo(world, out);
    return out;
}

std::vector<std::string> LayoutProblems(const LayoutScene& l) {
    std::vector<std::string> problems;
    for (const LayoutItem& c : l.controls)
        if (!c.box.inside(l.safe))
            problems.push_back(c.what + " " + fmt(c.box) + " is not inside the safe area " + fmt(l.safe));
    for (const LayoutItem& t : l.texts)
        if (!t.box.inside(l.safe))
            problems.push_back(t.what + " " + fmt(t.box) + " is not inside the safe area " + fmt(l.safe));
    for (std::size_t i = 0; i < l.controls.size(); ++i)
        for (std::size_t j = i + 1; j < l.controls.size(); ++j) {
            const LayoutItem& a = l.controls[i];
            const LayoutItem& b = l.controls[j];
            // Controls nested in one another are allowed to overlap, whichever of the two is the
            // outer one.
            if (within(a.owner, b.owner) || within(b.owner, a.owner)) continue;
            if (a.box.overlaps(b.box))
                problems.push_back(a.what + " " + fmt(a.box) + " overlaps " + b.what + " " + fmt(b.box));
        }
    for (const LayoutItem& c : l.controls)
        for (const LayoutItem& t : l.texts)
            if (!within(t.owner, c.owner) && c.box.overlaps(t.box))
                problems.push_back(c.what + " " + fmt(c.box) + " covers " + t.what + " " + fmt(t.box));
    for (const std::string& o : l.overflows)
        problems.push_back(o);
    for (const LayoutItem& p : l.hiddenParts)
        if (!p.box.outside(l.screen))
            problems.push_back(p.what + " " + fmt(p.box) + " has slid out but is still on the screen");
    problems.insert(problems.end(), l.showThrough.begin(), l.showThrough.end());
    return problems;
}

std::vector<std::string> TowerProblems(const LayoutScene& l, const TheStack& stack,
                                       const engine::Camera& camera) {
    std::vector<std::string> problems;
    const SceneNode* tiles[] = {stack.MovingTile(), nullptr};
    // The top placed tile: the one the moving tile will land on (the next in the ring).
    if (!stack.theStack.empty()) {
        const int n = static_cast<int>(stack.theStack.size());
        // The index wraps round: with 10 tiles and index 9 the top tile is 0. The empty check
        // above keeps the remainder from dividing by zero.
        tiles[1] = stack.theStack[static_cast<std::size_t>((stack.m_nStackIndex + 1) % n)].get();
    }
    const char* names[] = {"the swinging tile", "the top of the tower"};
    for (int i = 0; i < 2; ++i) {
        const SceneNode* tile = tiles[i];
        // A missing or inactive tile is skipped and is no problem in itself.
        if (!tile || !tile->activeInHierarchy()) continue;
        ScreenBox box{1e9f, 1e9f, -1e9f, -1e9f};
        for (int c = 0; c < 8; ++c) {
            // The three low bits of c pick the signs of x, y and z, so 0 to 7 visit every corner
            // of a unit cube; c = 5 gives (0.5, -0.5, 0.5). The tile's real size comes from its
            // transform.
            const Vec3 local((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
            const Vec3 s = camera.worldToScreenPoint(tile->transformPoint(local));
            box.add({s.x, s.y, s.x, s.y});
        }
        // The tower may reach into the margin around the safe area, so the screen is the limit
        // here.
        if (!box.inside(l.screen))
            problems.push_back(std::string(names[i]) + " " + fmt(box) + " leaves the screen");
        for (const LayoutItem& t : l.titles)
            if (box.overlaps(t.box))
                problems.push_back(std::string(names[i]) + " " + fmt(box) + " is under " + t.what + " " +
                                   fmt(t.box));
        for (const LayoutItem& h : l.hud)
            if (box.overlaps(h.box))
                problems.push_back(std::string(names[i]) + " " + fmt(box) + " is under " + h.what + " " +
                                   fmt(h.box));
    }
    return problems;
}

std::string Describe(const std::vector<std::string>& problems) {
    // Sampled over many frames the same line repeats: each once, in order.
    std::set<std::string> said;
    std::string out;
    for (const std::string& p : problems)
        if (said.insert(p).second) out += "\n  " + p;
    return out;
}

} // namespace test_support
