// MascotBinding: states by the run's progress.
#include "game/MascotBinding.h"

#include "anim/PWSkelAnimationController.h"
#include "game/TheStack.h"

// Runs a one-way sequence: idle until the run's started flag is seen, then leave, then the node is
// switched off. m_bLeft latches the change, so the leave state is entered once and lateUpdate
// stops moving the anchor.
void MascotBinding::awake() {
    if (!m_controller) m_controller = getComponent<PW::PWSkelAnimationController>();
}

void MascotBinding::start() {
    if (PW::PWSkelAnimationController* c = m_controller.get()) c->InitState(IDLE);
}

void MascotBinding::update() {
    PW::PWSkelAnimationController* c = m_controller.get();
    if (!c) return;
    if (!m_bLeft) {
        const TheStack* stack = TheStack::instance.get();
        if (stack && stack->m_bStarted) {
            m_bLeft = true;
            c->InitState(LEAVE);
        }
        return;
    }
    if (c->m_sLastState == GONE) node()->setActive(false);
}

void MascotBinding::lateUpdate() {
    if (m_bLeft) return;
    engine::SceneNode* anchor = node()->parent();
    const TheStack* stack = TheStack::instance.get();
    engine::SceneNode* tile = stack ? stack->MovingTile() : nullptr;
    // Moving the parent leaves this node's own local offset as it is.
    if (anchor && tile) anchor->setPosition(tile->transformPoint(SPOT));
}
