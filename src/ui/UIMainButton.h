// What a gamepad's Start presses: the main button of the page in front.
#pragma once

#include <string_view>

namespace engine {
class SceneNode;
}

/// The main button of a page is the one that carries the player on in the game, never one that
/// leaves it for a store, a share sheet or a browser: on the lose page "PLAY AGAIN", on the rate
/// prompts "LATER", on an advert its close button once it is up, in the shop the way back (never a
/// purchase). Pages whose whole surface is the
/// action (the home page starts a run, the HUD drops the tile) have none: for them the request
/// falls back to a tap anywhere. Installed as the engine's MainAction handler with the pages.
class UIMainButton {
public:
    struct Entry {
        const char* page;   ///< the page's class
        const char* button; ///< the scene-object name of its main button
    };
    static constexpr Entry MAIN_BUTTONS[] = {
        {"UILoseMenu", "RepplayButton"},    {"UIRateMenu", "MainMenuButton"},
        {"UIPWRateMenu", "MainMenuButton"}, {"UISettingsMenu", "BackButton"},
        {"UIShareMenu", "CloseButton"},     {"UIPWMessageBox", "PrimaryButton"},
        {"UIMessageBox", "YesButton"},      {"UIAdPage", "CloseButton"},
        {"UIShopMenu", "BackButton"},
    };

    /// The button MAIN_BUTTONS names for a page class, or nullptr.
    static const char* ButtonFor(std::string_view pageClass);
    /// Taps the centre of the main button of the front-most enabled page that has one, looking no
    /// further back than the first modal page (the pages behind it take no touches). True when
    /// such a page was found, even if its button is not up yet (then nothing is pressed); false
    /// when no page in front has a main button.
    static bool Press();
    /// The first active descendant of `node` named `name` that carries a button, depth first.
    static engine::SceneNode* FindButton(const engine::SceneNode& node, std::string_view name);
};
