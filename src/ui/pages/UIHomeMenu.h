// The title page over the idle tower: a tap on the backdrop starts the run; sound and music
// switches, the settings bar (with the vibration switch), the coin shop, and the ways out to the store, the
// maker and invitations.
#pragma once

#include "engine/scene/Ref.h"
#include "ui/UIPage.h"

namespace engine {
class SceneNode;
class UiText;
} // namespace engine
class UISettingsBar;

class UIHomeMenu : public engine::Behaviour<UIHomeMenu, UIPage> {
public:
    static inline engine::Ref<UIHomeMenu> instance;

    engine::Ref<engine::SceneNode> m_soundOn;   ///< active exactly when sound effects are on
    engine::Ref<engine::SceneNode> m_musicOn;   ///< active exactly when music is on
    engine::Ref<engine::SceneNode> m_hapticsOn; ///< active exactly when vibrations are on
    engine::Ref<UISettingsBar> m_settingsBar;   ///< the sliding settings bar
    engine::Ref<engine::UiText> m_bestText;     ///< the stored best, shown under the title
    /// Which switch the sound button turns off first; lives with the page, never stored.
    int m_nSoundDir = 1;

    void awake() override;
    /// Every navigation to the page: banner, closed bar, indicators, a rewarded video, promotion.
    void onEnable() override;
    /// The base, then the settings bar closes, whether enabling or disabling.
    void Enable(bool bEnable) override;
    void OnButtonClicked(engine::Button* button) override;

    /// One press of the sound button on the switches (sound effects, music) and the direction.
    static void SoundCycle(bool& sound, bool& music, int& dir);

private:
    void StartRun();
    void OpenShop();
    void PressSound();
    void PressHaptics();
    void ShowSwitches();
};
