// The banner strip of the mobile-ads network, drawn on the ad layer where the network places it.
#pragma once

#include <memory>

#include "engine/platform/ads/AdBannerView.h"
#include "engine/runtime/PointerShield.h"
#include "engine/scene/Ref.h"
#include "ui/UIPage.h"

namespace engine {
class AdBannerSource;
class RectTransform;
class UiImage;
class UiRawImage;
class UiText;
class UiTexture;
} // namespace engine

/// What a phone's ad SDK draws by itself, drawn here for the local network: each frame the page
/// asks the installed banner source which banner is on screen and shows it at the pixels the
/// network gives (the page's canvas is unscaled: one unit is one pixel), or shows nothing. The
/// strip is marked "Ad" and carries the advertiser's picture, name, line and a call to action.
/// The page is always enabled, outside the menu stack, on the ad layer: over the HUD, under a
/// full-screen ad. Like a phone's ad view it is not part of the game's UI: it is Input's pointer
/// shield, so a press on the strip reaches neither the run (no tile drops) nor the page beneath;
/// it opens the creative's link (AdLinkOpener), once per press.
class UIAdBanner : public engine::Behaviour<UIAdBanner, UIPage>, public engine::PointerShield {
public:
    static inline engine::Ref<UIAdBanner> instance;
    /// The network whose banners are drawn (not owned; nullptr: none). Main thread.
    static void InstallSource(const engine::AdBannerSource* source) { s_source = source; }
    static const engine::AdBannerSource* Source() { return s_source; }

    engine::Ref<engine::RectTransform> m_strip;
    engine::Ref<engine::RectTransform> m_badge;
    engine::Ref<engine::UiText> m_badgeText;
    engine::Ref<engine::UiRawImage> m_picture;
    engine::Ref<engine::UiText> m_advertiserText;
    engine::Ref<engine::UiText> m_taglineText;
    engine::Ref<engine::RectTransform> m_action;
    engine::Ref<engine::UiImage> m_actionFace;
    engine::Ref<engine::UiText> m_actionText;

    void awake() override;
    void update() override;
    void onDestroy() override;

    bool covers(engine::Vec2 position) const override;
    void take(engine::Vec2 position) override;
    /// Presses the strip took (each opened the creative's link).
    int TapCount() const { return m_nTaps; }

    /// A banner is on screen, at ScreenRect() (pixels, top-left origin).
    bool Showing() const { return m_bShowing; }
    const engine::UiRect& ScreenRect() const { return m_shown.rect; }
    /// The creative on the strip (empty before the first banner).
    const std::shared_ptr<const engine::AdCreative>& Creative() const { return m_shown.creative; }

private:
    void Refresh();
    void Layout(const engine::UiRect& rect);
    void ShowCreative(const engine::AdCreative& creative);

    static inline const engine::AdBannerSource* s_source = nullptr;

    engine::AdBannerView m_view;  ///< this frame's answer (kept to reuse its storage)
    engine::AdBannerView m_shown; ///< what the strip shows
    bool m_bShowing = false;
    bool m_bTapped = false; ///< a press landed this frame (a touch and its mouse echo count once)
    int m_nTaps = 0;
    std::shared_ptr<engine::UiTexture> m_pictureTexture;
};
