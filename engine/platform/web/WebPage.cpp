// WebPage: a few listeners on the page, installed from here so the page's HTML stays plain.
#include "engine/platform/web/WebPage.h"

#include <emscripten/emscripten.h>
#include <utility>

namespace {

// clang-format off
EM_JS(void, brickloft_page_listen, (), {
    var page = Module.brickloftPage = { backPresses: 0, armed: false };
    var arm = function() {
        if (page.armed) return;
        page.armed = true;
        history.pushState({ brickloftBack: true }, "");
    };
    var resumeAudio = function() {
        var sdl = Module['SDL2'];
        if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    };
    page.gesture = function() {
        resumeAudio();
        arm();
    };
    page.popstate = function() {
        if (!page.armed) return;
        page.armed = false;
        page.backPresses++;
    };
    // A hidden tab gets no animation frames, so the game's own pause would only come with the
    // next one: the sound stops here at once, and comes back with the page (the game then holds
    // its sounds until the player is back, as after any pause).
    page.visibility = function() {
        var sdl = Module['SDL2'];
        var context = sdl && sdl.audioContext;
        if (document.visibilityState === 'hidden') {
            page.soundWasOn = !!context && context.state === 'running';
            if (page.soundWasOn) context.suspend();
            _brickloft_page_hidden();
        } else if (page.soundWasOn && context) {
            page.soundWasOn = false;
            context.resume();
        }
    };
    page.hide = function() { _brickloft_page_hidden(); };
    ['pointerup', 'touchend', 'keydown', 'click'].forEach(function(name) {
        window.addEventListener(name, page.gesture, true);
    });
    window.addEventListener('popstate', page.popstate);
    document.addEventListener('visibilitychange', page.visibility);
    window.addEventListener('pagehide', page.hide);
});

EM_JS(void, brickloft_page_unlisten, (), {
    var page = Module.brickloftPage;
    if (!page) return;
    ['pointerup', 'touchend', 'keydown', 'click'].forEach(function(name) {
        window.removeEventListener(name, page.gesture, true);
    });
    window.removeEventListener('popstate', page.popstate);
    document.removeEventListener('visibilitychange', page.visibility);
    window.removeEventListener('pagehide', page.hide);
    Module.brickloftPage = undefined;
});

EM_JS(int, brickloft_page_take_back_presses, (), {
    var page = Module.brickloftPage;
    if (!page) return 0;
    var n = page.backPresses;
    page.backPresses = 0;
    return n;
});

// A hidden element padded by the browser's env() insets: its computed padding is their size.
EM_JS(void, brickloft_page_insets, (double* out), {
    var probe = Module.brickloftInsetProbe;
    if (!probe) {
        probe = Module.brickloftInsetProbe = document.createElement("div");
        probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
            "padding:env(safe-area-inset-top) env(safe-area-inset-right) " +
            "env(safe-area-inset-bottom) env(safe-area-inset-left)";
        document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    var sides = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom];
    for (var i = 0; i < 4; i++) HEAPF64[(out >> 3) + i] = parseFloat(sides[i]) || 0;
});

EM_JS(int, brickloft_page_hidden_now, (), {
    return document.visibilityState === 'hidden' ? 1 : 0;
});
// clang-format on

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void brickloft_page_hidden() {
    if (engine::WebPage* page = engine::WebPage::instance()) page->pageHidden();
}

namespace engine {

WebPage::WebPage(std::function<void()> onHide) : m_onHide(std::move(onHide)) {
    s_instance = this;
    brickloft_page_listen();
}

WebPage::~WebPage() {
    brickloft_page_unlisten();
    if (s_instance == this) s_instance = nullptr;
}

int WebPage::takeBackPresses() {
    return brickloft_page_take_back_presses();
}

WebPage::Insets WebPage::safeAreaInsets() {
    double sides[4] = {0, 0, 0, 0};
    brickloft_page_insets(sides);
    return {sides[0], sides[1], sides[2], sides[3]};
}

bool WebPage::hidden() {
    return brickloft_page_hidden_now() != 0;
}

void WebPage::pageHidden() {
    if (m_onHide) m_onHide();
}

} // namespace engine
