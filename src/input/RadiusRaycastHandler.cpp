// RadiusRaycastHandler: one query across all enabled radius raycasters.
#include "input/RadiusRaycastHandler.h"

#include <algorithm>

#include "core/MissingInstance.h"
#include "input/RadiusRaycaster.h"

// Merges the answers of several raycasters into one hit per query. Raycasters join and leave the
// enabled list; a query asks each active one, keeps the non-empty answers in pooled holders, ranks
// them and appends the winner. Holders move from the pool to the result list and back by
// unique_ptr, so each has one owner at a time. A copy takes over only the base part: its own awake
// has to fill its pool and make it the current instance.
RadiusRaycastHandler::RadiusRaycastHandler(const RadiusRaycastHandler& other) : Behaviour(other) {}

RadiusRaycastHandler* RadiusRaycastHandler::I() {
    RadiusRaycastHandler* live = _instance.get().get();
    if (!live)
        MissingInstance::report("RadiusRaycastHandler",
                                "[RadiusRaycastHandler] None in the scene: each radius raycaster answers "
                                "on its own.");
    return live;
}

void RadiusRaycastHandler::awake() {
    _instance = engine::Ref<RadiusRaycastHandler>(this);
    // Twice the starting count leaves room for 50 more holders before the vector itself must grow.
    m_pool.reserve(kPoolSize * 2);
    m_rayCasterResults.reserve(kPoolSize);
    m_enabledList.reserve(16);
    for (std::size_t i = 0; i < kPoolSize; ++i)
        m_pool.push_back(std::make_unique<RadiusRaycasterResult>());
}

void RadiusRaycastHandler::onDestroy() {
    // Only the registered instance clears the reference; if a later awake replaced it, destroying
    // the older one must not unregister the newer.
    if (_instance.get().get() == this) _instance = engine::Ref<RadiusRaycastHandler>();
}

void RadiusRaycastHandler::AddToList(RadiusRaycaster* r) {
    if (!r) return;
    // A raycaster listed twice would be queried twice and could fill two holders.
    for (const auto& e : m_enabledList)
        if (e.get() == r) return;
    m_enabledList.emplace_back(r);
}

void RadiusRaycastHandler::RemoveFromList(RadiusRaycaster* r) {
    // Entries whose raycaster is already gone are swept out in the same pass.
    std::erase_if(m_enabledList, [r](const engine::Ref<RadiusRaycaster>& e) { return e.get() == r || !e; });
}

std::unique_ptr<RadiusRaycasterResult> RadiusRaycastHandler::GetRadiusRaycasterResult() {
    // Holders are interchangeable; taking the last one avoids shifting the pool.
    if (m_pool.empty()) m_pool.push_back(std::make_unique<RadiusRaycasterResult>());
    std::unique_ptr<RadiusRaycasterResult> r = std::move(m_pool.back());
    m_pool.pop_back();
    return r;
}

void RadiusRaycastHandler::ReturnRadiusRaycasterResult(std::unique_ptr<RadiusRaycasterResult> r) {
    if (!r) return;
    // The event data is borrowed for one query, so a pooled holder must not keep pointing at it.
    // Clearing the list keeps its capacity for the next use.
    r->m_eventData = nullptr;
    r->m_rayCaster = nullptr;
    r->m_list.clear();
    m_pool.push_back(std::move(r));
}

void RadiusRaycastHandler::raycast(const engine::PointerEventData& eventData,
                                   std::vector<engine::RaycastResult>& out) {
    Raycast(eventData, out);
}

void RadiusRaycastHandler::Raycast(const engine::PointerEventData& eventData,
                                   std::vector<engine::RaycastResult>& out) {
    for (auto& held : m_rayCasterResults)
        ReturnRadiusRaycasterResult(std::move(held));
    m_rayCasterResults.clear();
    for (std::size_t i = 0; i < m_enabledList.size(); ++i) {
        RadiusRaycaster* caster = m_enabledList[i].get();
        if (!caster || !caster->isActiveAndEnabled()) continue;
        std::unique_ptr<RadiusRaycasterResult> holder = GetRadiusRaycasterResult();
        holder->m_eventData = &eventData;
        holder->m_rayCaster = caster;
        caster->RaycastManual(eventData, holder->m_list);
        // Empty answers go straight back to the pool, because GetBestRaycastResult reads the front
        // of every kept list without checking.
        if (!holder->m_list.empty())
            m_rayCasterResults.push_back(std::move(holder));
        else
            ReturnRadiusRaycasterResult(std::move(holder));
    }
    GetBestRaycastResult(out);
    for (auto& held : m_rayCasterResults)
        ReturnRadiusRaycasterResult(std::move(held));
    m_rayCasterResults.clear();
}

void RadiusRaycastHandler::GetBestRaycastResult(std::vector<engine::RaycastResult>& out) {
    if (m_rayCasterResults.empty()) return;
    // The first holder after ranking: a selection pass finds it without a full sort.
    const RadiusRaycasterResult* best = m_rayCasterResults.front().get();
    // Only a strictly better rank replaces the current best, so on a tie the raycaster that was
    // registered earlier wins.
    for (std::size_t i = 1; i < m_rayCasterResults.size(); ++i)
        if (RadiusRaycasterResult::Compare(m_rayCasterResults[i].get(), best) < 0)
            best = m_rayCasterResults[i].get();
    out.push_back(best->m_list.front());
}
