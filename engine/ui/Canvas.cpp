// Canvas: graphic registration, nesting and its entry in the UI system.
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/scene/SceneNode.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Canvas::Canvas() {
    setKindTag(static_cast<std::uint16_t>(UiKind::Canvas));
    reserveRoom();
}

Canvas::Canvas(const Canvas& other)
    : Behaviour(other), renderMode(other.renderMode), sortingOrder(other.sortingOrder),
      sortingLayerId(other.sortingLayerId), overrideSorting(other.overrideSorting),
      worldCamera(other.worldCamera), planeDistance(other.planeDistance), m_scaleFactor(other.m_scaleFactor) {
    reserveRoom();
}

void Canvas::reserveRoom() {
    m_graphics.reserve(kGraphicsRoom);
    // Both quad lists, which swap at every build: the first builds (a page shown on a tap) find
    // their room made.
    m_drawn.reserve(kQuadsRoom);
    m_previous.reserve(kQuadsRoom);
}

Canvas* Canvas::findFor(const SceneNode* node) {
    for (const SceneNode* n = node; n; n = n->parent())
        if (Canvas* c = findUiComponent<Canvas>(*n, UiKind::Canvas)) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    return !node() || !node()->parent() || !findFor(node()->parent());
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Each step searches from the parent of the canvas just found; starting at its own node would
    // find the same canvas again and never end.
    for (Canvas* c = this; c; c = c->node() && c->node()->parent() ? findFor(c->node()->parent()) : nullptr)
        root = c;
    return root;
}

int Canvas::effectiveSortingOrder() const {
    // A nested canvas with order 5 under a root with order 2 yields 2, or 5 once overrideSorting
    // is set.
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    return const_cast<Canvas*>(this)->rootCanvas()->sortingOrder;
}

int Canvas::effectiveSortingLayer() const {
    if (overrideSorting || isRootCanvas()) return sortingLayerId;
    return const_cast<Canvas*>(this)->rootCanvas()->sortingLayerId;
}

void Canvas::awake() {
    if (!getComponent<RectTransform>()) node()->addComponent<RectTransform>();
}

void Canvas::onEnable() {
    if (UiSystem* ui = UiSystem::current()) ui->registerCanvas(this);
    // Drawn and kept by itself: its changes are not the business of the canvas around it.
    if (SceneNode* own = node()) own->setChangeBarrier(!isRootCanvas());
    // Graphics enabled while this canvas was not (or before it existed) join it now.
    for (Graphic* g : node()->getComponentsInChildren<Graphic>())
        if (g->isActiveAndEnabled() && !g->isRegistered() && findFor(g->node()) == this)
            g->registerWith(this);
}

void Canvas::onDisable() {
    if (UiSystem* ui = UiSystem::current()) ui->unregisterCanvas(this);
    node()->setChangeBarrier(false);
    m_renderOrder = -1;
    m_built = {}; // its graphics may change unseen while it is away
}

void Canvas::addGraphic(Graphic* g) {
    // Adding a graphic twice keeps its first position, so the list stays free of duplicates and in
    // registration order.
    if (std::find(m_graphics.begin(), m_graphics.end(), g) == m_graphics.end()) m_graphics.push_back(g);
}

void Canvas::removeGraphic(Graphic* g) {
    std::erase(m_graphics, g);
}

} // namespace engine
