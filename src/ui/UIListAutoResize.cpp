// UIListAutoResize: width := max(minimum, holder width - item size + extra).
#include "ui/UIListAutoResize.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

void UIListAutoResize::awake() {
    m_rect = getComponent<engine::RectTransform>();
}

void UIListAutoResize::update() {
    engine::RectTransform* rect = m_rect.get();
    const engine::RectTransform* holder = m_holderList.get();
    if (!rect || !holder) return;
    // With an item size of 100 and an extra of 20, a holder 800 wide gives 720, while one 400 wide
    // gives 320, which is raised to the 450 minimum.
    const float width = std::max(m_fXMinSize, holder->rect().width - m_fItemSize + m_fExtra);
    rect->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
}
