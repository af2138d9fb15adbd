// A general dialog: title, message and up to three buttons laid out by which ones are asked for.
#pragma once

#include <array>
#include <string>

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"
#include "ui/UIPage.h"
#include "ui/pages/MB.h"

namespace engine {
class RectTransform;
class UiText;
} // namespace engine

/// The first slot never moves; a lone second or third button is centred between the authored
/// places of the second and third slots; two or three buttons keep their authored places. Each
/// shown button says what was asked for (ButtonText); a request without a text (INVALID, or a
/// value outside the table) leaves its slot hidden rather than a blank button. Every dialog button
/// closes it, and so does the backdrop while the first slot is shown.
class UIPWMessageBox : public engine::Behaviour<UIPWMessageBox, UIPage> {
public:
    /// Label keys by MB value.
    static const std::array<std::string, 10> l_szMBText;
    /// What a button of each MB value says, by the same index.
    static const std::array<std::string, 10> l_szMBCaption;
    static inline engine::Ref<UIPWMessageBox> instance;

    engine::Ref<engine::RectTransform> m_primaryButton;
    engine::Ref<engine::RectTransform> m_secondaryButton;
    engine::Ref<engine::RectTransform> m_tertiaryButton;
    engine::Ref<engine::UiText> m_titleText;
    engine::Ref<engine::UiText> m_messageText;
    engine::Ref<engine::UiText> m_primaryText;
    engine::Ref<engine::UiText> m_secondaryText;
    engine::Ref<engine::UiText> m_tertiaryText;
    engine::Ref<UIPage> m_receiver;
    std::string m_sReceiverID;
    MB m_primary = MB::INVALID;
    MB m_secondary = MB::INVALID;
    MB m_terriary = MB::INVALID;
    std::string m_sHeader;
    std::string m_sMessage;
    engine::Vec3 m_vSecondaryOrgPos{0};
    engine::Vec3 m_vTertiaryOrgPos{0};

    void awake() override;
    void OnButtonClicked(engine::Button* button) override;

    /// Stores the request, lays the box out, enables the page and brings it to the front.
    void ShowMessage(const std::string& sHeader, const std::string& sMessage, MB primary, MB secondary,
                     MB tertirary, UIPage* receiver, const std::string& sID);
    void UpdateBox();

    /// The caption of a button: empty for INVALID and anything outside the table.
    static const std::string& ButtonText(MB button);
};
