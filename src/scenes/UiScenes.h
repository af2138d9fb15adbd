// Registers the UI's content with a world: page templates, the UI root, the logo and loading scenes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class SceneNode;
class UiSystem;
class World;
} // namespace engine

class UiScenes {
public:
    /// Adds one page template under the "UIPages" folder node (see PageTemplate).
    using PageBuilder = std::function<void(engine::World& world, engine::SceneNode& folder)>;

    /// The "UIPages" folder (built from `pages`, in order), the "Prefabs/UIRoot" template, the
    /// fade overlay's texture, and the scenes "LogoScene" and "LoadingScene". Start the game with
    /// world.loadSceneNow(LogoScene::kName); it then fades into "IngameScene".
    static void Register(engine::World& world, engine::UiSystem& ui, std::vector<PageBuilder> pages = {});

    /// The active scene's name, for the run summary.
    static std::string ActiveSceneName(engine::World& world);
    /// The class name of the current menu, or "" when there is none.
    static std::string CurrentPageName();
};
