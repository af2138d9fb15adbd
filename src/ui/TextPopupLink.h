// What the run asks of the one-line text popup ("Gain Size"): the popup page publishes itself here.
#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "ui/UIPage.h"

/// The text popup page (ui/pages/UITextPopupMenu) is built on this base, so the run can show a
/// line without naming the page.
class TextPopupLink : public UIPage {
public:
    static inline engine::Ref<TextPopupLink> instance;

    /// Shows `text`; with `dontHide` clear it rises and shrinks away.
    virtual void ShowText(const std::string& text, bool dontHide) = 0;
};
