// The name page: the name a player goes by on a shared leaderboard, typed and checked here.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Ref.h"
#include "ui/UIPage.h"

namespace engine {
class UiText;
}

/// Opened by the games service (the first time the shared board is opened, or from the settings
/// bar) over whatever page is showing, outside the menu stack; modal. While it is up the
/// platform's text input is on (the desktop's keyboard, the browser's field): typed characters
/// the name rules allow are added up to the longest name, Backspace erases, Return or "OkButton"
/// confirms a name that keeps the rules (else the rule it breaks is shown and nothing is sent),
/// "BackButton" or the back key leave it without a name.
class UINamePage : public engine::Behaviour<UINamePage, UIPage> {
public:
    using Done = std::function<void(std::optional<std::string> name)>;

    static inline engine::Ref<UINamePage> instance;

    engine::Ref<engine::UiText> m_fieldText;   ///< the name as typed, with the caret
    engine::Ref<engine::UiText> m_rulesText;   ///< the name rules
    engine::Ref<engine::UiText> m_problemText; ///< what is wrong with the name, when it is

    void awake() override;
    void update() override;
    void OnButtonClicked(engine::Button* button) override;

    /// Opens the page on `current`; `done` gets the confirmed name, or none.
    void Ask(const std::string& current, Done done);
    void Confirm();
    void Cancel();

    const std::string& Text() const { return m_text; }
    const std::string& Problem() const { return m_problem; }

private:
    void Type(char32_t c);
    void Finish(std::optional<std::string> name);
    void ShowText();

    std::string m_text;
    std::string m_problem;
    Done m_done;
};
