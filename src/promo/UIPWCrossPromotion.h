// The full-screen promotion: one of the maker's other apps with a download button, shown every so
// many opportunities.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"
#include "ui/UIPage.h"

namespace engine {
class UiRawImage;
}
namespace PW {
class AppInfo;
}

/// The home page offers it an opportunity each time it opens. From the third launch on, the first
/// promotion comes on the tenth opportunity and each later one after the list's REMAINING count.
class UIPWCrossPromotion : public engine::Behaviour<UIPWCrossPromotion, UIPage> {
public:
    static constexpr int FIRST_REMAINING = 10;
    /// Launches (this one counted) before which no promotion is shown.
    static constexpr int MIN_RUN_APP = 3;

    static inline engine::Ref<UIPWCrossPromotion> instance;

    engine::Ref<engine::UiRawImage> m_crossPromotionImage;
    std::shared_ptr<PW::AppInfo> m_showingApp;
    int m_nAppCounter = 0;
    int m_nRemainning = FIRST_REMAINING;
    /// The largest the app's picture is drawn (its aspect is kept).
    engine::Vec2 m_pictureBox{600, 300};

    void awake() override;
    void OnButtonClicked(engine::Button* button) override;

    bool IsHaveCrossPromotion() const;
    /// Counts one opportunity; true when the promotion was shown for it.
    bool ShowCrossPromotion();
    static bool IsAppInstalled(const std::string& bundleID);
};
