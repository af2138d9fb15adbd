// Sends pointer events (down, up, click, drags) to what the raycaster modules report under the pointer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/SceneNode.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class BaseRaycaster;

/// Driven once per frame by the UI system (its uiEvents stage). The mouse's left button and every
/// touch are pointers of their own. The UI sees the input first: the game asks pointerOverUi() or
/// consumedThisFrame() before acting on a tap, from any stage of the frame (the raycast for the
/// frame is made on the first question and reused by the event pass).
class EventSystem {
public:
    EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The event system of the current UI system, or nullptr.
    static EventSystem* current();

    /// Pixels a pointer must travel from its press before a drag begins.
    float dragThreshold = 10;

    void addModule(BaseRaycaster* module);
    void removeModule(BaseRaycaster* module);
    const std::vector<BaseRaycaster*>& modules() const { return m_modules; }
    /// Every enabled module's hits for the pointer, best first.
    void raycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    /// The module ranking used by raycastAll: true when `a` comes before `b`.
    static bool resultBefore(const RaycastResult& a, const RaycastResult& b);

    /// One frame of event processing (the back key, then the mouse, then each touch).
    void process();

    /// The pointer is over a UI element this frame.
    bool pointerOverUi(int pointerId = PointerEventData::kMouse);
    /// A press or release this frame landed on the UI, or a UI drag or press is in progress.
    bool consumedThisFrame();
    /// The back key (Escape on desktops) went down this frame.
    bool backPressed() const;
    /// Called from the event pass of a frame in which the back key went down.
    UiEvent<> onBack;

    /// The tracked state of a pointer, or nullptr when it has not been seen.
    const PointerEventData* pointer(int pointerId) const;

    /// The first node, from `start` up its ancestors, with an active, enabled H.
    template <class H> static SceneNode* eventHandler(SceneNode* start) {
        for (SceneNode* n = start; n; n = n->parent())
            if (hasHandler<H>(*n)) return n;
        return nullptr;
    }
    /// Sends to every active, enabled H on `target`; false when there was none.
    template <class H, class Fn> static bool execute(SceneNode* target, Fn&& send) {
        if (!target || !target->activeInHierarchy()) return false;
        bool sent = false;
        // Index loop: a handler may add components.
        for (std::size_t i = 0; i < target->components().size(); ++i) {
            Component* c = target->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (H* h = dynamic_cast<H*>(c)) {
                send(*h);
                sent = true;
            }
        }
        return sent;
    }

private:
    struct Slot {
        PointerEventData data;
        std::uint64_t raycastFrame = 0;
        Vec2 raycastPosition{-1};
        bool seen = false;
    };
    template <class H> static bool hasHandler(const SceneNode& n) {
        for (const auto& c : n.components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
        return false;
    }
    Slot& slot(int pointerId);
    const RaycastResult& raycastFor(Slot& s, Vec2 position);
    void processPress(Slot& s);
    void processRelease(Slot& s);
    void processDrag(Slot& s);
    void beginPointerFrame(Slot& s, Vec2 position);

    std::vector<BaseRaycaster*> m_modules;
    std::vector<RaycastResult> m_results;
    std::vector<Slot> m_slots;
};

} // namespace engine
