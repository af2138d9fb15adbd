// The corner widget for the maker's other apps: an animated plus button that slides out a banner
// with one app's picture; a tap on the picture opens that app's store page.
#pragma once

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiTexture.h"
#include "ui/UIPage.h"

namespace engine {
class RectTransform;
class SkeletonAnimation;
class UiRawImage;
} // namespace engine
namespace PW {
class AppInfo;
}
class UIMovHelper;

/// The home and lose pages ask it to appear each time they are enabled, and the home page hides it
/// when a run starts. Every Enable folds the banner, so the page opens on the plus button alone.
/// A page that asks before any app is ready is answered false and remembered: the widget comes up
/// for it as soon as the first picture arrives, unless it was hidden in between.
class UIPWCrossPromotionBanner : public engine::Behaviour<UIPWCrossPromotionBanner, UIPage> {
public:
    /// Corners for the plus button, in the order of the template's corner markers.
    enum POS { TL = 0, BL = 1, BR = 2, TR = 3, COUNT = 4 };

    static constexpr float DARK_ALPHA = 0.8f;
    /// The plus button's animations are named "Anim1" to "Anim4".
    static constexpr int PLUS_ANIMS = 4;

    static inline engine::Ref<UIPWCrossPromotionBanner> instance;

    std::shared_ptr<PW::AppInfo> m_showingApp;
    int m_nAppCounter = 0;
    POS m_plusBTPos = TR;
    engine::Ref<engine::UiRawImage> m_crossPromotionImage;
    std::array<engine::Ref<engine::RectTransform>, COUNT> m_plusMarkers;
    engine::Ref<engine::RectTransform> m_plusBTHolder;
    engine::Ref<engine::SkeletonAnimation> m_plusSkel;
    engine::Ref<UIMovHelper> m_plusMoveHelper;
    /// Its hidden flag is the banner's folded state.
    engine::Ref<UIMovHelper> m_bannerMoveHelper;
    /// Pictures packaged with the game, named by app short name: such apps need no download.
    std::vector<std::shared_ptr<const engine::UiTexture>> m_textures;
    float m_plusTimer = 0;
    engine::Rgba m_darkColor{0, 0, 0, DARK_ALPHA};
    /// "TCMarker" and "BCMarker", and the banner's holder "CrossPromotionHolder".
    std::array<engine::Ref<engine::RectTransform>, 2> m_bannerMarkers;
    engine::Ref<engine::RectTransform> m_bannerHolder;
    /// The largest the app's picture is drawn (its aspect is kept).
    engine::Vec2 m_pictureBox{560, 280};

    void awake() override;
    void SetUp(bool editor) override;
    void Enable(bool bEnable) override;
    void onEnable() override;
    void update() override;
    void OnButtonClicked(engine::Button* button) override;

    /// Puts the plus button at `pos`, `offset` from its corner marker, and shows the next app that
    /// is not installed. False (the page hidden) when every app is installed, and false with the
    /// page as it was while no app is ready yet.
    bool ShowCrossPromotion(POS pos, const engine::Vec3& offset);
    /// Hides the page at once; a request still waiting for the first app is dropped.
    void Show(bool bShow);
    /// The next app that is not installed (after as many tries as there are apps).
    void NextApp();
    void UpdatePlusBTPos();
    /// A random plus animation other than the one playing; the next comes 5 to 7 seconds later.
    void GetRandomPlusAnim();
    bool IsHaveCrossPromotion() const;
    bool IsShowingBanner() const;
    bool IsTextureLoaded(const std::string& s) const;
    std::shared_ptr<const engine::UiTexture> GetTextureLoaded(const std::string& s) const;
    /// The handler has a new app: a request that found none is served now.
    void OnAppAdded();

    /// Unfolds (false) or folds (true) the banner.
    void FoldBanner(bool fold);

private:
    struct Request {
        bool waiting = false;
        POS pos = TR;
        engine::Vec3 offset{0};
    };
    void ShowApp(const std::shared_ptr<PW::AppInfo>& app);
    void UpdateBackdrop();

    Request m_request;
    /// The plus animations draw from their own sequence, never from the game's.
    std::minstd_rand m_random{0x5eed1u};
};
