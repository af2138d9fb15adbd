// FadeOutScreen: overlay alpha per GUI pass, the held scene switch, and the fade-in after a load.
#include "ui/FadeOutScreen.h"

#include <algorithm>

#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiSystem.h"

// Covers the screen with a texture whose alpha moves on every GUI pass, and holds a scene switch
// back until the cover is opaque. LoadScene starts a load with activation off, update turns the
// fade towards opaque once the load is far enough and then allows activation, and OnSceneLoaded
// starts the new scene covered and fades it in. A copy takes over the picture and fade settings,
// but not the pending load, the hold time or the listener.
FadeOutScreen::FadeOutScreen(const FadeOutScreen& other)
    : Singleton(other), m_fadeOutTexture(other.m_fadeOutTexture), m_fFadeSpeed(other.m_fFadeSpeed),
      m_fSpeedFactor(other.m_fSpeedFactor), m_fDrawDept(other.m_fDrawDept), m_fAlpha(other.m_fAlpha),
      m_nFadeDir(other.m_nFadeDir) {}

void FadeOutScreen::awake() {
    // LoadTexture keeps a picture that is already set, so clearing it first forces a fresh load.
    m_fadeOutTexture = nullptr;
    LoadTexture();
    m_sceneLoadedListener =
        world()->addSceneLoadedListener([self = engine::Ref<FadeOutScreen>(this)](engine::Scene&) {
            if (self) self->OnSceneLoaded();
        });
}

void FadeOutScreen::onDestroy() {
    if (engine::World* w = world()) w->removeSceneLoadedListener(m_sceneLoadedListener);
    Singleton::onDestroy();
}

void FadeOutScreen::LoadTexture() {
    // May be called repeatedly. Without a UiSystem the picture stays null, and the first GUI pass
    // tries once more.
    if (m_fadeOutTexture) return;
    if (engine::UiSystem* ui = engine::UiSystem::current())
        m_fadeOutTexture = ui->textures().load(kTexturePath);
}

float FadeOutScreen::LoadScene(const std::string& sScene) {
    engine::World* w = world();
    if (sScene.empty() || !w || !w->hasScene(sScene)) {
        m_async = nullptr;
        return 0;
    }
    m_async = w->loadSceneAsync(sScene);
    // Activation is held from the start, so the scene cannot switch before update has seen the
    // cover close.
    if (m_async) m_async->setAllowSceneActivation(false);
    m_nFadeDir = -1;
    return 1 / m_fFadeSpeed;
}

float FadeOutScreen::BeginFade(int direction, float fSpeedFactor) {
    m_nFadeDir = direction;
    m_fSpeedFactor = fSpeedFactor;
    // Time for a full run between 0 and 1: speed 0.5 with factor 2 gives 1. A fade starting midway
    // ends sooner, as alpha is not reset.
    return 1 / (m_fFadeSpeed * fSpeedFactor);
}

void FadeOutScreen::update() {
    if (m_fHoldTime > 0) m_fHoldTime = std::max(0.0f, m_fHoldTime - engine::Time::deltaTime());
    // Once activation is allowed this returns early, so the release happens once per load.
    if (!m_async || m_async->progress() < 0.9f || m_async->allowSceneActivation() || m_fHoldTime > 0) return;
    if (m_nFadeDir != 1) {
        m_nFadeDir = 1;
        m_fSpeedFactor = 1;
    }
    if (m_fAlpha >= 0.999f) m_async->setAllowSceneActivation(true);
}

void FadeOutScreen::onGui() {
    if (!bInitializedData) {
        bInitializedData = true;
        LoadTexture();
    }
    // With speed 0.5, factor 1 and a delta of 0.02, a pass moves alpha by 0.01; the clamp stops it
    // at either end.
    m_fAlpha = std::clamp(m_fAlpha + static_cast<float>(m_nFadeDir) * m_fFadeSpeed *
                                         engine::Time::deltaTime() * m_fSpeedFactor,
                          0.0f, 1.0f);
    // Without its picture the overlay draws nothing (a plain quad would be white, not black).
    if (m_fAlpha <= 0.00001f || !m_fadeOutTexture) return;
    const engine::Rgba current = engine::Gui::color();
    engine::Gui::setColor({current.r, current.g, current.b, m_fAlpha});
    engine::Gui::setDepth(m_fDrawDept);
    engine::Gui::drawTexture(
        {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())},
        m_fadeOutTexture);
}

// Runs for each scene load the world reports, including loads not started by LoadScene.
void FadeOutScreen::OnSceneLoaded() {
    m_fHoldTime = 0;
    m_fAlpha = 1;
    m_nFadeDir = -1;
    m_fSpeedFactor = 1;
    m_async = nullptr;
}
