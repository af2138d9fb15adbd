// PWLogoHandler: hands the next scene to the fade.
#include "ui/PWLogoHandler.h"

#include "engine/scene/World.h"
#include "ui/FadeOutScreen.h"

void PWLogoHandler::start() {
    if (FadeOutScreen* fade = FadeOutScreen::Instance()) fade->LoadScene(m_nextScene);
}

engine::Routine PWLogoHandler::LoadLevelByFade() {
    co_await engine::seconds(2.15f);
    if (engine::World* w = world()) w->loadScene(m_nextScene);
}
