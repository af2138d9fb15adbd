// UiScenes: the registrations.
#include "scenes/UiScenes.h"

#include <memory>

#include "engine/runtime/MainAction.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TypeName.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "scenes/LoadingScene.h"
#include "scenes/LogoScene.h"
#include "scenes/UiRootTemplate.h"
#include "scenes/kit/UiArt.h"
#include "ui/UIHandler.h"
#include "ui/UIMainButton.h"
#include "ui/UIPage.h"

// Connects the UI's content to a world and answers two questions about what is showing now.
// Register passes the folders and scenes on as build callbacks, and itself makes only the black
// texture. The name queries hold no state and read the world and the UI handler on each call.
void UiScenes::Register(engine::World& world, engine::UiSystem& ui, std::vector<PageBuilder> pages) {
    // Called for its side effect: the texture enters the library under its fixed name.
    UiArt(ui.textures()).BlackBackground();
    // The lambda below co-owns the list, so it stays valid after this function returns.
    auto shared = std::make_shared<std::vector<PageBuilder>>(std::move(pages));
    world.registerResourceFolder(UIHandler::kPagesFolder,
                                 [shared](engine::World& w, engine::SceneNode& folder) {
                                     // An empty std::function would throw when called, so it is
                                     // skipped.
                                     for (const PageBuilder& build : *shared)
                                         if (build) build(w, folder);
                                 });
    world.registerResourceFolder(UiRootTemplate::kFolder, [](engine::World& w, engine::SceneNode& folder) {
        UiRootTemplate::Build(w, folder);
    });
    world.registerScene(LogoScene::kName, LogoScene::Build);
    world.registerScene(LoadingScene::kName, LoadingScene::Build);
    // A gamepad's Start presses the main button of the page in front.
    engine::MainAction::setHandler(&UIMainButton::Press);
}

std::string UiScenes::ActiveSceneName(engine::World& world) {
    return world.activeScene().name();
}

std::string UiScenes::CurrentPageName() {
    const UIHandler* handler = UIHandler::InstanceT();
    const UIPage* page = handler ? handler->GetCurrMenu() : nullptr;
    return page ? engine::typeNameOf(typeid(*page)) : std::string{};
}
