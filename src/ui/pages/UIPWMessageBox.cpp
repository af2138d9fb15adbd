// UIPWMessageBox: storing a request, the slot layout and the closing buttons.
#include "ui/pages/UIPWMessageBox.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

// Shows a dialog from a stored request: a header, a message and three button values. ShowMessage
// saves the request and calls UpdateBox, which writes the texts, shows the slots whose value has a
// caption and places them; OnButtonClicked then closes the page. UpdateBox moves slots back to the
// places recorded in awake, so awake has to run before the first request.
const std::array<std::string, 10> UIPWMessageBox::l_szMBText = {
    "MB_YES",      "MB_NO",    "MB_OK",    "MB_CANCEL", "MB_QUIT",
    "MB_CONTINUE", "MB_RETRY", "MB_LATER", "MB_RATE",   "MB_WATCH"};

// The position in the list is the numeric MB value, so 0 reads YES and 6 reads RETRY. Reordering
// one table without the other, or without the enum, would put wrong words on the buttons.
const std::array<std::string, 10> UIPWMessageBox::l_szMBCaption = {
    "YES", "NO", "OK", "CANCEL", "QUIT", "CONTINUE", "RETRY", "LATER", "RATE", "WATCH"};

const std::string& UIPWMessageBox::ButtonText(MB button) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    const auto i = static_cast<std::int32_t>(button);
    // Both ends are checked, so -1 and 10 give the empty text instead of reading outside the
    // table.
    return i >= 0 && i < static_cast<std::int32_t>(l_szMBCaption.size())
               ? l_szMBCaption[static_cast<std::size_t>(i)]
               : none;
}

namespace {

engine::SceneNode* slotNode(const engine::Ref<engine::RectTransform>& slot) {
    engine::RectTransform* rt = slot.get();
    return rt ? rt->node() : nullptr;
}

void setText(const engine::Ref<engine::UiText>& label, const std::string& text) {
    if (engine::UiText* t = label.get()) t->setText(text);
}

} // namespace

void UIPWMessageBox::awake() {
    instance = this;
    UIPage::awake();
    // Read once, before any layout: after UpdateBox has centred a slot, its position is no longer
    // the authored one.
    if (engine::SceneNode* second = slotNode(m_secondaryButton)) m_vSecondaryOrgPos = second->localPosition();
    if (engine::SceneNode* third = slotNode(m_tertiaryButton)) m_vTertiaryOrgPos = third->localPosition();
}

void UIPWMessageBox::ShowMessage(const std::string& sHeader, const std::string& sMessage, MB primary,
                                 MB secondary, MB tertirary, UIPage* receiver, const std::string& sID) {
    m_sHeader = sHeader;
    m_sMessage = sMessage;
    m_primary = primary;
    m_secondary = secondary;
    m_terriary = tertirary;
    m_receiver = receiver;
    m_sReceiverID = sID;
    // The request must be stored by now, since UpdateBox reads only the members.
    UpdateBox();
    Enable(true);
    UpdateSortingOrder();
}

void UIPWMessageBox::UpdateBox() {
    setText(m_titleText, m_sHeader);
    setText(m_messageText, m_sMessage);
    setText(m_primaryText, ButtonText(m_primary));
    setText(m_secondaryText, ButtonText(m_secondary));
    setText(m_tertiaryText, ButtonText(m_terriary));
    const bool firstAsked = !ButtonText(m_primary).empty();
    const bool secondAsked = !ButtonText(m_secondary).empty();
    const bool thirdAsked = !ButtonText(m_terriary).empty();

    engine::SceneNode* first = slotNode(m_primaryButton);
    engine::SceneNode* second = slotNode(m_secondaryButton);
    engine::SceneNode* third = slotNode(m_tertiaryButton);
    // Each layout starts from hidden slots at their authored places, because the previous request
    // may have left one shown or centred.
    for (engine::SceneNode* slot : {first, second, third})
        if (slot) slot->setActive(false);
    if (second) second->setLocalPosition(m_vSecondaryOrgPos);
    if (third) third->setLocalPosition(m_vTertiaryOrgPos);
    // With the second slot at x = 0 and the third at x = 200, a lone button goes to x = 100.
    const engine::Vec3 middle = (m_vSecondaryOrgPos + m_vTertiaryOrgPos) * 0.5f;

    if (firstAsked && first) first->setActive(true);
    if (secondAsked && second) {
        second->setActive(true);
        if (!thirdAsked) second->setLocalPosition(middle);
    }
    if (thirdAsked && third) {
        third->setActive(true);
        if (!secondAsked) third->setLocalPosition(middle);
    }
}

void UIPWMessageBox::OnButtonClicked(engine::Button* button) {
    UIPage::OnButtonClicked(button);
    if (!button || !button->node()) return;
    const std::string& name = button->node()->name();
    if (name == "PrimaryButton" || name == "SecondaryButton" || name == "TertiaryButton") {
        Enable(false);
    } else if (name == "DarkPanel") {
        // When the first slot is hidden, a tap on the backdrop does nothing and the dialog stays
        // open.
        engine::SceneNode* first = slotNode(m_primaryButton);
        if (first && first->activeSelf()) Enable(false);
    }
}
