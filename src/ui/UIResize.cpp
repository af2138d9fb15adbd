// UIResize: marker distance over the canvas's scale factor.
#include "ui/UIResize.h"

#include <cmath>

#include "engine/scene/SceneNode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

// Each frame the marker gap on one axis becomes the element's size there, while the other axis
// keeps what awake read. A gap of 300 at scale factor 2 gives 150.
void UIResize::awake() {
    m_rect = getComponent<engine::RectTransform>();
    if (m_rect) m_vSize = m_rect->size();
}

void UIResize::update() {
    const engine::Canvas* canvas = m_canvas.get();
    engine::RectTransform* rect = m_rect.get();
    if (!canvas || !rect || !m_beginMarker || !m_endMarker) return;
    const int axis = m_bYAxis ? 1 : 0;
    m_vSize[axis] =
        std::fabs(m_endMarker->position()[axis] - m_beginMarker->position()[axis]) / canvas->scaleFactor();
    rect->setSize(m_vSize);
}
