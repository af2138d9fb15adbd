// The root of a group of UI graphics that draw together: overlay, screen-camera or world space.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Graphic;

enum class RenderMode : std::uint8_t {
    ScreenSpaceOverlay, ///< drawn over everything, laid out in screen pixels (scaled by the scale factor)
    ScreenSpaceCamera,  ///< laid out and drawn like an overlay; its camera only answers eventCamera
    WorldSpace,         ///< a rectangle in the 3D world, projected through its camera
};

/// A root canvas of screen space covers the screen: every frame the UI system sizes its rect
/// transform to the screen divided by the scale factor (set by a CanvasScaler on the same node),
/// places it at the screen's centre and scales it. Canvases draw by sorting layer, then sorting
/// order (greater on top); a nested canvas without overrideSorting draws with its root's order,
/// after it. Graphics belong to their nearest canvas and register with it while enabled.
///
/// A canvas keeps the quads it drew and draws them again as they are until something they were
/// made from changes (see UiSystem): a steady frame rebuilds nothing.
class Canvas : public Behaviour<Canvas> {
public:
    Canvas();
    Canvas(const Canvas& other);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    int sortingLayerId = 0;
    bool overrideSorting = false;
    const UiCamera* worldCamera = nullptr; ///< not owned; the scene camera for world canvases
    float planeDistance = 100;

    float scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(float s) { m_scaleFactor = s > 0 ? s : 1; }
    /// This canvas's place in the drawing order of the last frame; -1 when it was not drawn.
    int renderOrder() const { return m_renderOrder; }
    bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    int effectiveSortingOrder() const;
    int effectiveSortingLayer() const;

    /// Graphics registered with this canvas, in registration order.
    const std::vector<Graphic*>& graphics() const { return m_graphics; }
    /// The nearest canvas on `node` or its ancestors.
    static Canvas* findFor(const SceneNode* node);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // --- used by Graphic and the UI system ------------------------------------------------
    void addGraphic(Graphic* g);
    void removeGraphic(Graphic* g);
    void setRenderOrder(int order) { m_renderOrder = order; }
    std::uint64_t registrationSeq() const { return m_seq; }
    void setRegistrationSeq(std::uint64_t seq) { m_seq = seq; }

    /// What the kept quads were made from, besides the nodes' change stamps.
    struct Built {
        std::uint32_t epoch = 0; ///< the change epoch they were built in; 0: never built
        Vec2 screen{0};
        float pixelScale = 0;
        RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
        const UiCamera* camera = nullptr;
        Mat4 viewProjection{0};
    };
    /// The quads drawn when the canvas was last built, in drawing order.
    UiDrawList& drawn() { return m_drawn; }
    const UiDrawList& drawn() const { return m_drawn; }
    /// Starts a build: the kept quads become the previous ones (graphics that did not change copy
    /// theirs from there) and drawn() is empty.
    const UiDrawList& beginBuild() {
        std::swap(m_drawn, m_previous);
        m_drawn.clear();
        // Both lists grow together, so a canvas that reached a size once never allocates again.
        m_drawn.reserve(std::max<std::size_t>(m_previous.capacity(), kQuadsRoom));
        return m_previous;
    }
    Built& built() { return m_built; }
    /// How often the canvas was built (tests check that a steady frame builds none).
    int buildCount() const { return m_buildCount; }
    void countBuild() { ++m_buildCount; }

private:
    void reserveRoom();

    /// Room kept from the start (a page's graphics and quads, the HUD's coins in flight among them), so
    /// a canvas reaches its usual size in play without allocating; untouched room costs no resident memory.
    static constexpr std::size_t kGraphicsRoom = 128;
    static constexpr std::size_t kQuadsRoom = 256;

    float m_scaleFactor = 1;
    int m_renderOrder = -1;
    std::uint64_t m_seq = 0;
    std::vector<Graphic*> m_graphics;
    UiDrawList m_drawn;
    UiDrawList m_previous;
    Built m_built;
    int m_buildCount = 0;
};

} // namespace engine
