// The browser's own text input for a field of the game: a phone's keyboard types into it.
#pragma once

namespace engine {

/// SDL's browser port reads keys from the page, which brings up no keyboard on a phone. While a
/// field wants text, the page holds a hidden input element with the focus (taken again by every
/// tap, as phone browsers open their keyboard only in a tap's own handler); what is typed or erased
/// there reaches the game as SDL's text and Backspace events, and Return and Escape go on to the
/// game's keys. Made once per page; the element is added at the first use.
class WebTextField {
public:
    /// Follows the game's wish for text input; the page is told only when it changes.
    void setWanted(bool wanted);

private:
    bool m_wanted = false;
};

} // namespace engine
