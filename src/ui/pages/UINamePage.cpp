// UINamePage: typing under the name rules, confirming, leaving.
#include "ui/pages/UINamePage.h"

#include "core/SoundManager.h"
#include "engine/platform/games/PlayerNameRules.h"
#include "engine/runtime/Input.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"

namespace {

using Rules = engine::PlayerNameRules;

// Lets the player type a name and hands the result to the callback given to Ask. Typed characters
// pass through Type into m_text, and Confirm or Cancel leads to Finish, which closes the page and
// answers once. A held m_done marks an open question: without it, keys and clicks are ignored.
void click() {
    if (SoundManager* sounds = SoundManager::instance) sounds->Click();
}

} // namespace

void UINamePage::awake() {
    instance = this;
    UIPage::awake();
    if (engine::UiText* rules = m_rulesText.get()) rules->setText(Rules::kText);
}

void UINamePage::Ask(const std::string& current, Done done) {
    // A page still open for an earlier ask answers that one first.
    if (m_done) Finish(std::nullopt);
    m_text = current.substr(0, Rules::kMaxLength);
    m_problem.clear();
    m_done = std::move(done);
    ShowText();
    engine::Input::setTextWanted(true);
    UpdateSortingOrder();
    Enable(true);
}

void UINamePage::ShowText() {
    // The trailing underscore is a caret for display only: an m_text of "ANN" is drawn as "ANN_".
    if (engine::UiText* field = m_fieldText.get()) field->setText(m_text + "_");
    if (engine::UiText* problem = m_problemText.get()) {
        problem->setText(m_problem);
        problem->node()->setActive(!m_problem.empty());
    }
}

void UINamePage::Type(char32_t c) {
    if (c == engine::Input::kBackspace) {
        if (!m_text.empty()) m_text.pop_back();
    } else if (Rules::allowed(c) && m_text.size() < Rules::kMaxLength) {
        m_text += static_cast<char>(c);
    } else {
        return; // the rules keep it out: nothing changes
    }
    m_problem.clear();
    ShowText();
}

void UINamePage::update() {
    UIPage::update();
    if (!IsEnabled() || !m_done) return;
    // Characters go in before Return is looked at, so a Return in the same frame confirms the name
    // with them included.
    for (const char32_t c : engine::Input::typed())
        Type(c);
    if (engine::Input::getKeyDown(engine::Key::Return))
        Confirm();
    else if (engine::Input::getKeyDown(engine::Key::Back))
        Cancel();
}

void UINamePage::Confirm() {
    click();
    m_problem = Rules::problem(m_text);
    if (!m_problem.empty()) {
        ShowText();
        return;
    }
    Finish(m_text);
}

void UINamePage::Cancel() {
    click();
    Finish(std::nullopt);
}

void UINamePage::Finish(std::optional<std::string> name) {
    engine::Input::setTextWanted(false);
    Enable(false);
    // The callback is taken out and m_done emptied before the call, so a callback that calls Ask
    // again opens a fresh question that nothing here overwrites. The explicit null is needed
    // because a moved-from std::function is left in an unspecified state.
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done) done(std::move(name));
}

void UINamePage::OnButtonClicked(engine::Button* button) {
    if (!button || !button->node() || !m_done) return;
    const std::string& name = button->node()->name();
    if (name == "OkButton")
        Confirm();
    else if (name == "BackButton")
        Cancel();
    else if (name == "NameField")
        engine::Input::setTextWanted(true); // a tap on the field brings the keyboard back
}
