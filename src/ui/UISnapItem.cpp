// UISnapItem: its own references and the scale it is given.
#include "ui/UISnapItem.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/RectTransform.h"

void UISnapItem::awake() {
    PreSet::awake();
    m_rectTM = getComponent<engine::RectTransform>();
    m_TM = node();
    m_orgScale = node()->localScale();
}

void UISnapItem::SetUp(bool editor) {
    PreSet::SetUp(editor);
    m_rectTM = getComponent<engine::RectTransform>();
    m_TM = node();
}

void UISnapItem::update() {
    // Exactly 1 leaves the last applied scale where it is.
    if (m_scaleFactor != 1.0f) node()->setLocalScale(m_orgScale * m_scaleFactor);
}
