// The touch hit test of one canvas: graphics' rectangles enlarged by touch radii, one preferred hit.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/UiRect.h"

namespace engine {
class Canvas;
class Graphic;
class RectTransform;
} // namespace engine

enum class BlockingObjects : std::int32_t { None = 0, TwoD = 1, ThreeD = 2, All = 3 };

/// Reached through the arbiter (RadiusRaycastHandler) only: enabling registers it there, not with
/// the event system. Rectangles are enlarged in each graphic's own space, so a query never
/// changes any element.
class RadiusRaycaster : public engine::Behaviour<RadiusRaycaster, engine::BaseRaycaster> {
public:
    RadiusRaycaster();
    RadiusRaycaster(const RadiusRaycaster&);
    ~RadiusRaycaster() override;
    /// Keeps room for a tap's candidates, so the first tap on a page allocates nothing.
    void awake() override;

    bool m_globalRadiusOverload = false;
    float m_globalRadiusOverloadX = 10;
    float m_globalRadiusOverloadY = 10;
    bool m_debugDrawTouchRadius = false;
    bool ignoreReversedGraphics = true;
    BlockingObjects blockingObjects = BlockingObjects::None;
    std::int32_t m_BlockingMask = -1;
    engine::Ref<engine::Canvas> m_Canvas;
    std::vector<engine::Graphic*> m_RaycastResults;

    static constexpr int kNoEventMaskSet = -1;
    /// Candidates of the query in progress, shared by all raycasters (queries run one at a time).
    static inline std::vector<engine::Graphic*> s_SortedGraphics;

    /// Physics ray casts for blocking objects in front of a camera canvas: (ray, length, layer
    /// mask, out distance of the first hit) -> hit. Installed by whoever owns the physics; none
    /// installed: nothing blocks.
    using BlockingCast =
        std::function<bool(const engine::UiRay&, float length, std::int32_t mask, float& distance)>;
    static inline BlockingCast s_raycast3D;
    static inline BlockingCast s_raycast2D;

    engine::Canvas* canvas();
    const engine::UiCamera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

    /// The module entry: a full query only when no arbiter exists.
    void raycast(const engine::PointerEventData& eventData,
                 std::vector<engine::RaycastResult>& resultAppendList) override;
    void Raycast(const engine::PointerEventData& eventData,
                 std::vector<engine::RaycastResult>& resultAppendList);
    /// The full query; appends zero or one hit.
    void RaycastManual(const engine::PointerEventData& eventData,
                       std::vector<engine::RaycastResult>& resultAppendList);

    /// Candidate search on one canvas: appends at most one graphic.
    static void Raycast(engine::Canvas* canvas, const engine::UiCamera* eventCamera,
                        engine::Vec2 pointerPosition, std::vector<engine::Graphic*>& results,
                        RadiusRaycaster* caster);
    /// Negative when g1 is preferred, positive when g2 is, 0 when neither.
    static int CompareGraphics(engine::Graphic* g1, engine::Graphic* g2, const engine::UiCamera* eventCamera,
                               engine::Vec2 pointerPosition, RadiusRaycaster* caster);
    /// Whether the pointer lies in g's inner area; bestDistances := the squared distance to it.
    static bool IsWithin(engine::Graphic* g, const engine::UiCamera* eventCamera,
                         engine::Vec2 pointerPosition, RadiusRaycaster* caster, float& bestDistances);
    /// Screen rectangle with a top-left origin of a UI rectangle.
    static engine::UiRect RectTransformToScreenSpace(engine::RectTransform* transform);

    void onEnable() override;
    void onDisable() override;

private:
    const engine::UiCamera* cameraFor(const engine::Canvas* c) const;
};
