// A plain message page: title, message, yes and no; the page base does the rest.
#pragma once

#include "engine/scene/Ref.h"
#include "ui/UIPage.h"

namespace engine {
class UiText;
} // namespace engine

class UIMessageBox : public engine::Behaviour<UIMessageBox, UIPage> {
public:
    engine::Ref<engine::UiText> m_titleText;
    engine::Ref<engine::UiText> m_messageText;
    engine::Ref<engine::Button> m_yesButton;
    engine::Ref<engine::Button> m_noButton;
};
