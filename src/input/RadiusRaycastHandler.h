// The one raycaster module the event system sees: asks every enabled radius raycaster, keeps one hit.
#pragma once

#include <memory>
#include <vector>

#include "core/WorldStatic.h"
#include "engine/ui/BaseRaycaster.h"
#include "input/RadiusRaycasterResult.h"

class RadiusRaycaster;

/// Must exist before the radius raycasters are enabled: they register only when enabled. Result
/// holders come from a pool (50 to begin with, growing when a query needs more) and are all back
/// in it between queries, so a query allocates nothing.
class RadiusRaycastHandler : public engine::Behaviour<RadiusRaycastHandler, engine::BaseRaycaster> {
public:
    RadiusRaycastHandler() = default;
    RadiusRaycastHandler(const RadiusRaycastHandler& other);

    static constexpr std::size_t kPoolSize = 50;

    std::vector<std::unique_ptr<RadiusRaycasterResult>> m_pool;
    std::vector<engine::Ref<RadiusRaycaster>> m_enabledList;
    std::vector<std::unique_ptr<RadiusRaycasterResult>> m_rayCasterResults;

    static RadiusRaycastHandler* I();

    void awake() override;
    void onDestroy() override;
    const engine::UiCamera* eventCamera() const override { return nullptr; }

    void AddToList(RadiusRaycaster* r);
    void RemoveFromList(RadiusRaycaster* r);
    std::unique_ptr<RadiusRaycasterResult> GetRadiusRaycasterResult();
    void ReturnRadiusRaycasterResult(std::unique_ptr<RadiusRaycasterResult> r);

    void raycast(const engine::PointerEventData& eventData,
                 std::vector<engine::RaycastResult>& resultAppendList) override;
    void Raycast(const engine::PointerEventData& eventData,
                 std::vector<engine::RaycastResult>& resultAppendList);
    void GetBestRaycastResult(std::vector<engine::RaycastResult>& resultAppendList);

private:
    static inline WorldStatic<engine::Ref<RadiusRaycastHandler>> _instance;
};
