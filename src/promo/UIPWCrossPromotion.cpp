// UIPWCrossPromotion: the countdown, the app rotation and the two ways out.
#include "promo/UIPWCrossPromotion.h"

#include <string_view>

#include "core/PWSoundManager.h"
#include "core/UserStorage.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRawImage.h"
#include "promo/AppInfo.h"
#include "promo/PWCrossPromotionHandler.h"
#include "promo/PromoPicture.h"
#include "services/PWHelper.h"

// Runs a page that offers one app after a countdown of opportunities. ShowCrossPromotion counts
// down, takes the next app from the handler, puts up its picture and enables the page;
// OnButtonClicked then closes it or opens the store page of the app kept in m_showingApp.
void UIPWCrossPromotion::awake() {
    instance = this;
    UIPage::awake();
    m_crossPromotionImage = PW::PWHelper::FindChildRecursive<engine::UiRawImage>(node(), "CrossPromotion");
}

bool UIPWCrossPromotion::IsHaveCrossPromotion() const {
    const PW::PWCrossPromotionHandler* h = PW::PWCrossPromotionHandler::Instance();
    return h && h->IsAvailable();
}

bool UIPWCrossPromotion::ShowCrossPromotion() {
    PW::PWCrossPromotionHandler* h = PW::PWCrossPromotionHandler::Instance();
    const UserStorage* storage = UserStorage::Instance();
    if (!h || !h->IsAvailable() || !storage || storage->m_nRunApp < MIN_RUN_APP) return false;
    // Run out, the countdown stays at 0 (it never runs on below the range of an int).
    if (m_nRemainning > 0) --m_nRemainning;
    if (m_nRemainning > 0) return false;
    std::shared_ptr<PW::AppInfo> app = h->GetApp(m_nAppCounter++);
    // Installed: the countdown stays run out, so the next opportunity tries the next app at once.
    if (!app || app->IsAppInstalled()) return false;
    m_showingApp = app;
    if (engine::UiRawImage* image = m_crossPromotionImage.get())
        PW::PromoPicture::Show(*image, app->m_image, m_pictureBox);
    m_nRemainning = h->m_remainingCounter;
    Enable(true);
    UpdateSortingOrder();
    return true;
}

bool UIPWCrossPromotion::IsAppInstalled(const std::string& bundleID) {
    return PW::PWCrossPromotionHandler::IsAppInstalled(bundleID);
}

void UIPWCrossPromotion::OnButtonClicked(engine::Button* button) {
    if (!button || !button->node()) return;
    // Buttons are told apart by node name, so renaming one in the scene disconnects it here.
    const std::string_view name = button->node()->name();
    if (name == "CancelButton" || name == "DarkPanel" || name == "ExitButton") {
        PW::PWSoundManager::Click();
        Enable(false);
    } else if (name == "CrossPromotion" || name == "DownloadButton") {
        PW::PWSoundManager::Click();
        PW::PWCrossPromotionHandler::OpenStoreLink(m_showingApp.get());
        Show(false);
        Enable(false);
    }
}
