// UiSystem: canvas layout, drawing order and the immediate-mode list.
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/detail/UiQuadEmitter.h"

namespace engine {
namespace {

// Fills one draw list a frame from two sources: quads kept per canvas and quads collected by
// immediate-mode calls. renderCanvases() lays out and sorts the canvases, then rebuilds the stale
// ones through buildCanvas(), drawNode() and drawGraphic(), which copy unchanged graphics from the
// previous build. It then opens the immediate-mode pass, whose quads wait in m_gui until
// endFrame() sorts and appends them. Change epochs and build numbers decide what may be copied, so
// the order in which they are read and written matters. g_current is what current() hands out.
UiSystem* g_current = nullptr;

// Each component may differ by less than 0.0001, so rounding in a stored position or scale does
// not make layoutRootCanvas() write it again and stamp a change every frame.
bool near(const Vec3& a, const Vec3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-4f)));
}
bool near(Vec2 a, Vec2 b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec2(1e-4f)));
}

Vec2 screenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// Counts canvases strictly above this one: 0 for a root canvas, 1 for a canvas directly inside it.
// sortCanvases() uses it to put an outer canvas before those nested in it.
int nestingDepth(const Canvas& c) {
    int depth = 0;
    for (const SceneNode* n = c.node() ? c.node()->parent() : nullptr; n; n = n->parent())
        if (findUiComponent<Canvas>(*n, UiKind::Canvas)) ++depth;
    return depth;
}

/// The camera a canvas's quads are projected through (none for screen space).
const UiCamera* drawnCamera(const Canvas& canvas) {
    return canvas.renderMode == RenderMode::WorldSpace ? canvas.worldCamera : nullptr;
}

} // namespace

// Systems stack: the new one becomes current and remembers the one before it, which the destructor
// puts back.
UiSystem::UiSystem(World& world) : m_world(world), m_previous(g_current) {
    // Each behaviour draws at depth 0 unless it sets its own.
    m_world.setBeforeGuiHook([this](Component&) { m_guiDepth = 0; });
    m_canvases.reserve(32);
    m_sorted.reserve(32);
    m_assembled.reserve(32);
    m_drawList.reserve(1024);
    m_drawList.reserveParts(32); // one per canvas
    m_gui.reserve(64);
    // A scene's build already allocates: the font library makes its next spare atlas there, not
    // in the frame that first shows a text of a new size.
    m_sceneLoadedListener = m_world.addSceneLoadedListener([this](Scene&) { m_fonts.keepSpareAtlases(); });
    g_current = this;
}

// Both callbacks capture this, so they are taken out of the world before the members they use are
// destroyed.
UiSystem::~UiSystem() {
    m_world.removeSceneLoadedListener(m_sceneLoadedListener);
    m_world.setBeforeGuiHook(nullptr);
    if (g_current == this) g_current = m_previous;
}

UiSystem* UiSystem::current() {
    return g_current;
}

// Null and repeated registrations are ignored, so a canvas is never drawn twice. The sequence
// number breaks ties in sortCanvases(); a canvas that leaves and registers again gets a higher one
// and moves behind its equals.
void UiSystem::registerCanvas(Canvas* canvas) {
    if (!canvas || std::find(m_canvases.begin(), m_canvases.end(), canvas) != m_canvases.end()) return;
    canvas->setRegistrationSeq(m_nextSeq++);
    m_canvases.push_back(canvas);
}

void UiSystem::unregisterCanvas(Canvas* canvas) {
    std::erase(m_canvases, canvas);
}

void UiSystem::uiEvents() {
    layout();
    m_events.process();
}

// Runs before events and again before drawing, so a screen or scale change made in between still
// reaches this frame's quads. Nested canvases are placed by syncChain() in buildCanvas() instead.
void UiSystem::layout() {
    for (std::size_t i = 0; i < m_canvases.size(); ++i) {
        Canvas* c = m_canvases[i];
        if (c->isActiveAndEnabled() && c->isScreenSpace() && c->isRootCanvas()) layoutRootCanvas(*c);
    }
}

// Makes the canvas cover the screen while its children work in canvas units. With a 1920x1080
// screen and factor 2 the rectangle is 960x540 units, the scale 2 and the centre (960, 540). The
// factor has to be settled first, because both size and scale derive from it; without an active
// scaler the canvas keeps the one it has.
void UiSystem::layoutRootCanvas(Canvas& canvas) {
    SceneNode& node = *canvas.node();
    const Vec2 screen = screenSize();
    if (const auto* scaler = findUiComponent<CanvasScaler>(node, UiKind::CanvasScaler);
        scaler && scaler->isActiveAndEnabled())
        canvas.setScaleFactor(scaler->evaluate(screen));
    const float s = canvas.scaleFactor();
    RectTransform* rt = RectTransform::of(&node);
    if (!rt) return;
    if (rt->anchorMin() != Vec2(0) || rt->anchorMax() != Vec2(0)) rt->setAnchors(Vec2(0), Vec2(0));
    if (rt->pivot() != Vec2(0.5f)) rt->setPivot(Vec2(0.5f));
    if (!near(rt->sizeDelta(), screen / s)) rt->setSizeDelta(screen / s);
    // Only touch the transform when it differs: every write bumps its version.
    const Vec3 centre(screen * 0.5f, 0);
    if (node.rotation() != Quat(1, 0, 0, 0)) node.setRotation(Quat(1, 0, 0, 0));
    const Vec3 parentScale = node.parent() ? node.parent()->lossyScale() : Vec3(1);
    // Divides out the parent's scale so the canvas ends up at s on screen: factor 2 under a parent
    // scaled 0.5 gives a local scale of 4. The lower bound keeps a zero parent scale from dividing
    // by zero.
    const Vec3 wantScale = Vec3(s) / glm::max(parentScale, Vec3(1e-6f));
    if (!near(node.localScale(), wantScale)) node.setLocalScale(wantScale);
    if (!near(node.position(), centre)) node.setPosition(centre);
}

void UiSystem::renderCanvases() {
    layout();
    // Has to come before the epoch advances and before canvasStale() reads the stamps, or a
    // changed group would be judged too late for this frame.
    CanvasGroup::noticeChanges();
    // Changes from here on (this build's own layout moves included) are newer than what is built now.
    const std::uint32_t epoch = SceneNode::advanceChangeEpoch();
    const Vec2 screen = screenSize();
    sortCanvases();
    // Compares the canvases in order, so one that was added, removed or moved in the order forces
    // a new assembly even when none of them was rebuilt.
    bool assemble = m_sorted != m_assembled;
    for (std::size_t i = 0; i < m_sorted.size(); ++i) {
        Canvas& canvas = *m_sorted[i];
        canvas.setRenderOrder(static_cast<int>(i));
        if (!canvasStale(canvas, screen)) continue;
        buildCanvas(canvas, epoch, screen);
        assemble = true;
    }
    if (assemble) {
        m_drawList.clear();
        for (const Canvas* canvas : m_sorted)
            m_drawList.appendPart(canvas->drawn());
        m_assembled.assign(m_sorted.begin(), m_sorted.end());
    } else {
        m_drawList.keepRetained();
    }
    if (m_checkRetained) checkRetained(screen);

    // Opens the immediate-mode pass: an empty list, a white tint and depth 0. Clearing
    // m_guiFlushed is what lets the gui calls take draws until flushGui() sets it again.
    m_drawList.markGuiStart();
    m_gui.clear();
    m_guiColor = Rgba(1);
    m_guiDepth = 0;
    m_guiFlushed = false;
    m_guiTexts.beginFrame();
    readGuiPointer();
}

// Sorts a fresh copy, so m_canvases keeps its disabled members and its registration order. The
// last key is unique to each canvas, which makes the order the same every frame although std::sort
// is not stable; a wavering order would force needless assemblies.
void UiSystem::sortCanvases() {
    m_sorted.assign(m_canvases.begin(), m_canvases.end());
    std::erase_if(m_sorted, [](const Canvas* c) { return !c->isActiveAndEnabled(); });
    std::sort(m_sorted.begin(), m_sorted.end(), [](Canvas* a, Canvas* b) {
        if (a->isScreenSpace() != b->isScreenSpace()) return !a->isScreenSpace();
        if (a->effectiveSortingLayer() != b->effectiveSortingLayer())
            return a->effectiveSortingLayer() < b->effectiveSortingLayer();
        if (a->effectiveSortingOrder() != b->effectiveSortingOrder())
            return a->effectiveSortingOrder() < b->effectiveSortingOrder();
        // At equal layer and order, canvases stay together by root. With roots numbered 1 and 2
        // and a canvas numbered 3 nested in the first, the result is 1, 3, 2.
        const std::uint64_t ra = a->rootCanvas()->registrationSeq(), rb = b->rootCanvas()->registrationSeq();
        if (ra != rb) return ra < rb;
        const int da = nestingDepth(*a), db = nestingDepth(*b);
        if (da != db) return da < db;
        return a->registrationSeq() < b->registrationSeq();
    });
}

void UiSystem::readGuiPointer() {
    // m_guiReleased still holds last frame's value here, so this must run before it is read anew.
    // The press position thus survives through the release frame, where guiButton() needs it to
    // recognise a click.
    if (m_guiReleased) m_guiPressedAt = Vec2(-1); // that press ended last frame
    // The pass works top-down; the input's origin is the lower left.
    const Vec2 mouse = Input::mousePosition();
    // On a screen 1080 high, an input y of 1000 becomes 80 from the top.
    m_guiPointer = {mouse.x, static_cast<float>(Screen::height()) - mouse.y};
    m_guiPressedNow = Input::getMouseButtonDown(0);
    if (m_guiPressedNow) m_guiPressedAt = m_guiPointer;
    m_guiReleased = Input::getMouseButtonUp(0);
    m_guiHeld = Input::getMouseButton(0);
}

bool UiSystem::canvasStale(Canvas& canvas, Vec2 screen) const {
    // Equality counts as changed: a stamp equal to the build's epoch was made after that epoch
    // began, during or after the build, so the build may not contain it.
    if (canvas.node()->subtreeChangeEpoch() >= canvas.built().epoch || canvasWhollyStale(canvas, screen))
        return true;
    for (const Graphic* g : canvas.graphics())
        if (g->lookChanged()) return true;
    return false;
}

/// One build of a canvas: where its quads go and what the last build left to copy from.
struct UiSystem::CanvasBuild {
    Canvas& canvas;
    UiDrawList& out;
    UiQuadEmitter& emitter;
    const UiDrawList& previous;
    std::uint32_t previousEpoch; ///< 0: nothing can be copied
    // Number of the last finished build. A graphic's recorded range is usable only if it carries
    // this number; this build writes the number plus one.
    int previousBuild;
    bool check = false; ///< a check build: everything made afresh, no bookkeeping
    int depth = 0;
};

bool UiSystem::canvasWhollyStale(Canvas& canvas, Vec2 screen) const {
    const Canvas::Built& built = canvas.built();
    // Epoch 0 means the canvas has never been built.
    if (built.epoch == 0) return true;
    // Above the canvas only a node's own changes count (moves, rectangles, group alphas): the
    // rest of its subtree is other canvases' business.
    for (const SceneNode* n = canvas.node()->parent(); n; n = n->parent())
        if (n->ownChangeEpoch() >= built.epoch) return true;
    // The pointer alone is not enough: a camera can move in place, so its matrix is compared too.
    // Screen-space canvases have a null camera here and skip that test.
    const UiCamera* camera = drawnCamera(canvas);
    return built.screen != screen || built.pixelScale != canvas.rootCanvas()->scaleFactor() ||
           built.renderMode != canvas.renderMode || built.camera != camera ||
           (camera && camera->viewProjection != built.viewProjection);
}

// Fills the canvas's own quad list and records what it was built from for the next staleness test.
// Depths start at -1, so a graphic the walk does not reach keeps -1.
void UiSystem::buildCanvas(Canvas& canvas, std::uint32_t epoch, Vec2 screen) {
    for (Graphic* g : canvas.graphics())
        g->setDepth(-1);
    SceneNode& root = *canvas.node();
    // drawNode() does not sync the canvas's own node, and layout() handles root canvases only, so
    // a nested canvas brings its rectangle up to date here, before the walk reads it.
    if (RectTransform* rt = RectTransform::of(&root); rt && !canvas.isRootCanvas()) rt->syncChain();
    // A graphic whose node and ancestors in the canvas did not change, and whose own look did not,
    // copies its quads from the last build; the rest are made afresh.
    const std::uint32_t previousEpoch = canvasWhollyStale(canvas, screen) ? 0 : canvas.built().epoch;
    // The walk starts at the canvas's node, so the groups above it are gathered here; a group on
    // the node itself is applied in drawNode().
    const CanvasGroup::State above =
        root.parent() ? CanvasGroup::effective(root.parent()) : CanvasGroup::State{};
    const RectTransform* parentRt = root.parent() ? RectTransform::of(root.parent()) : nullptr;
    const UiDrawList& previous = canvas.beginBuild();
    UiQuadEmitter emitter(canvas.drawn(), &m_fonts);
    emitter.setCanvas(canvas, screen);
    emitter.setClip(nullptr);
    CanvasBuild build{canvas, canvas.drawn(), emitter, previous, previousEpoch, canvas.buildCount()};
    drawNode(root, build, above, parentRt ? parentRt->rect() : UiRect{}, previousEpoch == 0, nullptr);
    // Registered graphics the walk did not reach (a node on its way out) have nothing to copy.
    for (Graphic* g : canvas.graphics()) {
        if (g->drawnQuads().build == build.previousBuild + 1 && g->drawnQuads().canvas == &canvas) continue;
        // The empty record stops an old range from being copied later. Remembering the look
        // matters as well, since canvasStale() asks every registered graphic and an unreached one
        // would otherwise keep the canvas stale.
        g->drawnQuads() = {};
        g->rememberLook();
    }
    Canvas::Built& built = canvas.built();
    // The epoch taken before the walk is stored, so moves made by syncToParent() during it are
    // stamped no older and the canvas is looked at again next frame.
    built.epoch = epoch;
    built.screen = screen;
    built.pixelScale = canvas.rootCanvas()->scaleFactor();
    built.renderMode = canvas.renderMode;
    built.camera = drawnCamera(canvas);
    built.viewProjection = built.camera ? built.camera->viewProjection : Mat4(0);
    canvas.countBuild();
}

// Draws a node's graphics before its children, so children lie on top. The group state is passed
// by value and the clip as a pointer to this call's local, so neither leaks to siblings. An
// inactive or dying node ends the walk for its whole subtree.
void UiSystem::drawNode(SceneNode& node, CanvasBuild& build, CanvasGroup::State state,
                        const UiRect& parentRect, bool changedAbove, const UiRect* clip) {
    Canvas& canvas = build.canvas;
    if (!node.activeInHierarchy() || node.isDestroyPending()) return;
    // One look at the node's components for everything the walk wants of them.
    RectTransform* rt = nullptr;
    const RectMask2D* mask = nullptr;
    bool nestedCanvas = false, grouped = false, drawn = false;
    for (const auto& owned : node.components()) {
        const Component& c = *owned;
        if (c.isDestroyPending()) continue;
        switch (static_cast<UiKind>(c.kindTag())) {
        case UiKind::RectTransform:
            if (!rt) rt = static_cast<RectTransform*>(owned.get());
            break;
        case UiKind::Canvas:
            // The component's presence is enough, enabled or not. The canvas being built sits on
            // the start node and must not stop its own walk.
            nestedCanvas = nestedCanvas || &node != canvas.node();
            break;
        case UiKind::CanvasGroup:
            grouped = true;
            break;
        case UiKind::RectMask2D:
            if (!mask) mask = static_cast<const RectMask2D*>(&c);
            break;
        case UiKind::Graphic:
            drawn = true;
            break;
        default:
            break;
        }
    }
    if (nestedCanvas) return; // a nested canvas draws itself
    if (grouped) state = CanvasGroup::apply(node, state);
    if (rt && &node != canvas.node()) rt->syncToParent(parentRect); // may move the node: stamped then
    const UiRect ownRect = rt ? (&node == canvas.node() ? rt->rect() : rt->rectWithin(parentRect)) : UiRect{};
    // Read after syncToParent(), so a move made just now counts in this build. With previousEpoch
    // 0 the test holds for every node and nothing is copied.
    const bool changed = changedAbove || node.ownChangeEpoch() >= build.previousEpoch;
    UiRect masked;
    if (rt && mask && mask->isActiveAndEnabled()) {
        masked = build.emitter.screenBounds(node, ownRect);
        if (clip) {
            const Vec2 lo = glm::max(masked.min(), clip->min()), hi = glm::min(masked.max(), clip->max());
            // Disjoint masks must give an empty rectangle, not a negative one: a mask over x 0 to
            // 100 inside a clip over 150 to 200 gives lo 150 and hi 100, and hi is raised to 150.
            masked = UiRect::fromMinMax(lo, glm::max(lo, hi));
        }
        clip = &masked;
    }
    // Set again for each node, because the emitter is shared and a subtree visited earlier may
    // have left its own mask in it.
    build.emitter.setClip(clip);
    // Index loop: populating never adds components, but the list is the node's own.
    for (std::size_t i = 0; drawn && i < node.components().size(); ++i) {
        Component* c = node.components()[i].get();
        if (c->kindTag() != static_cast<std::uint16_t>(UiKind::Graphic)) continue;
        auto* g = static_cast<Graphic*>(c);
        if (!g->isRegisteredWith(&canvas) || !g->isActiveAndEnabled()) continue;
        // Counted before the alpha is looked at, so a fully faded graphic still takes a number and
        // fading does not shift the depths of others.
        g->setDepth(build.depth++);
        drawGraphic(*g, node, build, state.alpha, changed, rt ? &ownRect : nullptr);
    }
    for (std::size_t i = 0; i < node.children().size(); ++i)
        drawNode(*node.children()[i], build, state, ownRect, changed, clip);
}

void UiSystem::drawGraphic(Graphic& g, const SceneNode& node, CanvasBuild& build, float alpha, bool changed,
                           const UiRect* rect) {
    UiDrawList& out = build.out;
    // A check build leaves the records alone; writing them would point the graphics at ranges in
    // the check list.
    if (build.check) {
        if (alpha <= 0) return;
        build.emitter.begin(node, alpha, rect);
        g.populate(build.emitter);
        return;
    }
    Graphic::DrawnQuads& drawn = g.drawnQuads();
    const auto start = static_cast<std::uint32_t>(out.size());
    // A copy needs a record from this canvas's last build. A graphic that was disabled for one
    // build carries an older number, and its range may by now belong to other quads.
    if (!changed && drawn.canvas == &build.canvas && drawn.build == build.previousBuild && !g.lookChanged() &&
        drawn.start + drawn.count <= build.previous.size()) {
        for (std::uint32_t k = 0; k < drawn.count; ++k)
            out.add(build.previous[drawn.start + k]);
    } else if (alpha > 0) {
        build.emitter.begin(node, alpha, rect);
        g.populate(build.emitter);
    }
    // Recorded on every path, also when alpha is 0 and the range is empty. The start is the
    // position in the new list, which can differ from the old one when an earlier graphic gained
    // or lost quads.
    g.rememberLook();
    drawn.start = start;
    drawn.count = static_cast<std::uint32_t>(out.size()) - start;
    drawn.build = build.previousBuild + 1;
    drawn.canvas = &build.canvas;
}

void UiSystem::checkRetained(Vec2 screen) {
    for (Canvas* canvas : m_sorted) {
        SceneNode& root = *canvas->node();
        const CanvasGroup::State above =
            root.parent() ? CanvasGroup::effective(root.parent()) : CanvasGroup::State{};
        const RectTransform* parentRt = root.parent() ? RectTransform::of(root.parent()) : nullptr;
        m_checkList.clear();
        UiQuadEmitter emitter(m_checkList, &m_fonts);
        emitter.setCanvas(*canvas, screen);
        emitter.setClip(nullptr);
        // Epoch 0 and the changed flag force everything to be made afresh. The check list can
        // stand in for the previous one, because drawGraphic() returns before reading it in a
        // check build.
        CanvasBuild build{*canvas, m_checkList, emitter, m_checkList, 0, -1, true};
        drawNode(root, build, above, parentRt ? parentRt->rect() : UiRect{}, true, nullptr);
        const auto& kept = canvas->drawn().quads();
        const auto& fresh = m_checkList.quads();
        if (kept.size() == fresh.size() && std::equal(kept.begin(), kept.end(), fresh.begin())) continue;
        if (!m_retainedMismatch.empty()) continue;
        std::size_t at = 0;
        // Ends at the first unequal quad, or at the shorter length when one list is the beginning
        // of the other.
        while (at < kept.size() && at < fresh.size() && kept[at] == fresh[at])
            ++at;
        m_retainedMismatch = "canvas " + root.name() + ": " + std::to_string(kept.size()) + " quads kept, " +
                             std::to_string(fresh.size()) + " built afresh, first difference at " +
                             std::to_string(at);
    }
}

void UiSystem::guiDrawTexture(const UiRect& screenRect, const UiTexture* texture) {
    if (m_guiFlushed) return; // outside the immediate-mode pass
    UiQuad q;
    q.texture = texture;
    q.rect = screenRect;
    q.color = m_guiColor;
    // The sequence number is the call's index in this pass; it keeps call order among draws of
    // equal depth.
    m_gui.push_back({q, m_guiDepth, static_cast<std::uint32_t>(m_gui.size())});
}

// Tints the given colour by the current gui colour. It does not test m_guiFlushed itself, so
// callers do that first.
void UiSystem::guiQuad(const UiRect& rect, const UiRect& uv, const UiTexture* texture, Rgba colour) {
    UiQuad q;
    q.texture = texture;
    q.rect = rect;
    q.uv = uv;
    q.color = colour * m_guiColor;
    m_gui.push_back({q, m_guiDepth, static_cast<std::uint32_t>(m_gui.size())});
}

void UiSystem::guiLabel(const UiRect& screenRect, std::string_view text, const GuiStyle& style) {
    if (m_guiFlushed || text.empty()) return;
    if (style.background.a > 0) guiQuad(screenRect, {0, 0, 1, 1}, nullptr, style.background);
    // Value 5, for example, gives column 2 and row 1: right, middle.
    const int column = static_cast<int>(style.alignment) % 3; // left, centre, right
    const int row = static_cast<int>(style.alignment) / 3;    // upper, middle, lower
    const float hAlign = column * 0.5f;
    const int pixels = style.fontSize > 0 ? style.fontSize : GuiSkin::kDefaultFontSize;
    const UiTexture* glyphs = m_guiTexts.get(text, pixels, style.bold, hAlign);
    if (!glyphs) return;
    const UiRect inner = screenRect.expanded(-style.padding, -style.padding, -style.padding, -style.padding);
    const Vec2 size(static_cast<float>(glyphs->width()), static_cast<float>(glyphs->height()));
    // Whole pixels: text drawn between pixels blurs.
    const UiRect placed{std::round(inner.x + (inner.width - size.x) * hAlign),
                        std::round(inner.y + (inner.height - size.y) * row * 0.5f), size.x, size.y};
    // Clipped to the rectangle, cutting the texture coordinates to match.
    const float x0 = std::max(placed.x, screenRect.x), y0 = std::max(placed.y, screenRect.y);
    const float x1 = std::min(placed.xMax(), screenRect.xMax()),
                y1 = std::min(placed.yMax(), screenRect.yMax());
    if (x1 <= x0 || y1 <= y0) return;
    // If 20 of 100 pixels are cut on the left, u starts at 0.2 and spans 0.8, so the visible
    // glyphs keep their size.
    const UiRect uv{(x0 - placed.x) / size.x, (y0 - placed.y) / size.y, (x1 - x0) / size.x,
                    (y1 - y0) / size.y};
    guiQuad({x0, y0, x1 - x0, y1 - y0}, uv, glyphs, style.textColor);
}

bool UiSystem::guiButton(const UiRect& screenRect, std::string_view text, const GuiStyle& style) {
    if (m_guiFlushed) return false;
    const bool over = screenRect.contains(m_guiPointer);
    const bool pressedHere = screenRect.contains(m_guiPressedAt);
    // Press and release must both fall inside, so dragging out and letting go cancels. A press and
    // release within one frame still counts, as readGuiPointer() records the press first.
    const bool clicked = m_guiReleased && over && pressedHere;
    const bool active = over && pressedHere && (m_guiHeld || m_guiPressedNow);
    const Rgba face = active ? style.activeBackground : over ? style.hoverBackground : style.background;
    if (face.a > 0) guiQuad(screenRect, {0, 0, 1, 1}, nullptr, face);
    GuiStyle caption = style;
    // The face is already drawn; a clear background keeps guiLabel() from painting over it.
    caption.background = Rgba(0);
    guiLabel(screenRect, text, caption);
    return clicked;
}

void UiSystem::endFrame() {
    // Flushed first so the pause overlay lies over the immediate-mode draws.
    flushGui();
    if (Application::paused()) m_pauseOverlay.draw(m_drawList, screenSize(), m_fonts);
}

void UiSystem::flushGui() {
    if (m_guiFlushed) return;
    m_guiFlushed = true;
    // Greater depth goes first and so ends up underneath: calls at depths 0, 5, 0 are drawn as 5,
    // then the two zeros in call order.
    std::sort(m_gui.begin(), m_gui.end(), [](const GuiDraw& a, const GuiDraw& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.seq < b.seq;
    });
    for (const GuiDraw& d : m_gui)
        m_drawList.add(d.quad);
}

} // namespace engine
