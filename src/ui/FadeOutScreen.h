// The full-screen black overlay and the scene switch that waits for the screen to be black.
#pragma once

#include <memory>
#include <string>

#include "core/Singleton.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/ui/UiTexture.h"

/// Process-wide. A LoadScene loads in the background with activation held back; the overlay keeps
/// clearing meanwhile, turns black once the load reaches 90 %, lets the new scene in when fully
/// black, and the new scene then fades in from black. The overlay advances once per
/// immediate-mode pass, which runs once per frame here.
class FadeOutScreen : public Singleton<FadeOutScreen> {
public:
    static constexpr const char* kTexturePath = "Textures/black_bg";

    const engine::UiTexture* m_fadeOutTexture = nullptr;
    float m_fFadeSpeed = 2.5f;
    float m_fSpeedFactor = 1;
    int m_fDrawDept = -1000;
    float m_fAlpha = 1;
    int m_nFadeDir = -1;
    std::shared_ptr<engine::AsyncOperation> m_async;

    FadeOutScreen() = default;
    FadeOutScreen(const FadeOutScreen& other);

    /// Starts the background load of `sScene`; returns the nominal fade time, 0 for no scene.
    float LoadScene(const std::string& sScene);
    /// The pending switch waits at least `seconds` more (game time) before fading to black, so a
    /// scene that loads at once is still seen; 0 lets it go as soon as the load allows.
    void HoldSwitch(float seconds) { m_fHoldTime = seconds > 0 ? seconds : 0; }
    float HoldTime() const { return m_fHoldTime; }
    /// Returns the nominal duration of a full fade at that speed.
    float BeginFade(int direction, float fSpeedFactor);
    void Reset(float fAlpla) { m_fAlpha = fAlpla; }
    bool IsDir(int nDir) const { return nDir == m_nFadeDir; }
    bool IsFinished(int nDir) const { return nDir == -1 ? m_fAlpha <= 0.001f : m_fAlpha >= 0.999f; }
    void LoadTexture();

    void awake() override;
    void update() override;
    void onGui() override;
    void onDestroy() override;

private:
    void OnSceneLoaded();
    float m_fHoldTime = 0;
    int m_sceneLoadedListener = 0;
};
