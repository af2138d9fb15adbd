// The page the game runs in: its lifecycle, the browser's back gesture and the first-gesture rules.
#pragma once

#include <functional>

namespace engine {

/// Listens to what the browser tells a page, once per page:
///  - the back gesture (back button, edge swipe): the page keeps one history entry of its own,
///    set after the player's first touch, click or key (browsers skip entries a page adds without
///    one). Going back spends it and counts one back press; the next gesture sets it again, so a
///    second back without playing in between leaves the page, as the player expects.
///  - Web Audio may only start after a gesture: every touch end, click or key resumes the sound
///    output if the browser still holds it (before that the game is silent, never in error).
///  - the page being hidden or closed (`visibilitychange`, `pagehide`): `onHide` runs at once, while
///    the page can still save, and the sound output stops until the page is shown again (a hidden
///    tab gets no frames, so the game's own pause, which SDL's hidden-window event starts, only
///    takes hold when the page is back).
class WebPage {
public:
    /// `onHide` (may be empty) runs on every hide and on pagehide.
    explicit WebPage(std::function<void()> onHide);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    /// Back gestures since the last call.
    int takeBackPresses();
    /// What a notch, rounded corners or a home indicator take from each edge of the page, in CSS
    /// pixels (the browser's safe-area insets; all 0 on a plain screen).
    struct Insets {
        double left = 0, top = 0, right = 0, bottom = 0;
    };
    static Insets safeAreaInsets();
    /// The page is hidden right now (another tab, a minimised window, a locked phone).
    static bool hidden();

    /// From the browser's listeners.
    void pageHidden();
    static WebPage* instance() { return s_instance; }

private:
    std::function<void()> m_onHide;
    static inline WebPage* s_instance = nullptr;
};

} // namespace engine
