// UIPWCrossPromotionBanner: the corner, the app rotation, the fold and the backdrop that follows it.
#include "promo/UIPWCrossPromotionBanner.h"

#include <string_view>

#include "core/PWSoundManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRawImage.h"
#include "promo/AppInfo.h"
#include "promo/PWCrossPromotionHandler.h"
#include "promo/PromoPicture.h"
#include "services/PWHelper.h"
#include "ui/UIMovHelper.h"

using PW::PWHelper;

namespace {

// Keeps a plus button in a chosen corner that unfolds a banner for one promotable app.
// ShowCrossPromotion records the request, places the button and looks for an app that is not
// installed; if none is ready yet, the request stays waiting and OnAppAdded tries it again. The
// banner helper's m_bHide is the single fold state: FoldBanner sets it, and each update derives
// the plus button and the backdrop from it. The rotation counter is shared by ShowCrossPromotion
// and NextApp, so both carry on where the last one stopped.
constexpr const char* kCornerNames[UIPWCrossPromotionBanner::COUNT] = {"TLMarker", "BLMarker", "BRMarker",
                                                                       "TRMarker"};

PW::PWCrossPromotionHandler* handler() {
    return PW::PWCrossPromotionHandler::Instance();
}

} // namespace

void UIPWCrossPromotionBanner::awake() {
    instance = this;
    UIPage::awake();
    // The backdrop's own colour is remembered here; afterwards UpdateBackdrop changes only its
    // alpha.
    if (const engine::UiImage* dark = m_darkBG.get()) m_darkColor = dark->color;
}

// Outside the editor only references that are still empty are looked up, so those already set are
// kept; in the editor all of them are searched for again.
void UIPWCrossPromotionBanner::SetUp(bool editor) {
    UIPage::SetUp(editor);
    const engine::SceneNode* root = node();
    // Each marker is stored at its index in kCornerNames and later read with the POS value as
    // index, so the two orders must agree. The first slot stands for the whole set.
    if (editor || !m_plusMarkers[0])
        for (int i = 0; i < COUNT; ++i)
            m_plusMarkers[i] = PWHelper::FindChildRecursive<engine::RectTransform>(root, kCornerNames[i]);
    if (editor || !m_bannerMarkers[0]) {
        m_bannerMarkers[0] = PWHelper::FindChildRecursive<engine::RectTransform>(root, "TCMarker");
        m_bannerMarkers[1] = PWHelper::FindChildRecursive<engine::RectTransform>(root, "BCMarker");
    }
    if (editor || !m_crossPromotionImage)
        m_crossPromotionImage =
            PWHelper::FindChildRecursive<engine::UiRawImage>(root, "CrossPomotionButtonImage");
    // The holders have to be found before the slide helpers, which are searched for from the
    // holders' nodes.
    if (editor || !m_plusBTHolder)
        m_plusBTHolder = PWHelper::FindChildRecursive<engine::RectTransform>(root, "PlusBTHolder");
    if (editor || !m_bannerHolder)
        m_bannerHolder = PWHelper::FindChildRecursive<engine::RectTransform>(root, "CrossPromotionHolder");
    if (editor || !m_plusSkel)
        m_plusSkel = PWHelper::FindChildRecursive<engine::SkeletonAnimation>(root, "PlusButton");
    // The slide helpers sit on the holders (the banner) or inside them (the plus button, whose
    // holder is moved to a corner).
    if ((editor || !m_plusMoveHelper) && m_plusBTHolder)
        m_plusMoveHelper = m_plusBTHolder->node()->getComponentInChildren<UIMovHelper>(true);
    if ((editor || !m_bannerMoveHelper) && m_bannerHolder)
        m_bannerMoveHelper = m_bannerHolder->node()->getComponentInChildren<UIMovHelper>(true);
}

// Folds whether enabling or disabling, so the page opens with the plus button and not with the
// banner already out.
void UIPWCrossPromotionBanner::Enable(bool bEnable) {
    UIPage::Enable(bEnable);
    FoldBanner(true);
}

void UIPWCrossPromotionBanner::onEnable() {
    GetRandomPlusAnim();
}

// Only sets the target state; the plus button and the backdrop follow in update.
void UIPWCrossPromotionBanner::FoldBanner(bool fold) {
    if (UIMovHelper* banner = m_bannerMoveHelper.get()) banner->m_bHide = fold;
}

void UIPWCrossPromotionBanner::update() {
    UIPage::update();
    // The two are opposites: while the banner is folded the plus button is out, and the other way
    // round.
    if (UIMovHelper* plus = m_plusMoveHelper.get())
        if (const UIMovHelper* banner = m_bannerMoveHelper.get()) plus->m_bHide = !banner->m_bHide;
    if (m_plusTimer <= 0)
        GetRandomPlusAnim();
    else
        m_plusTimer -= engine::Time::deltaTime();
    UpdateBackdrop();
}

// Fades the backdrop with the banner's slide and switches its node off once it is invisible.
// Without a banner helper it counts as folded.
void UIPWCrossPromotionBanner::UpdateBackdrop() {
    engine::UiImage* dark = m_darkBG.get();
    if (!dark) return;
    const UIMovHelper* banner = m_bannerMoveHelper.get();
    const bool folded = !banner || banner->m_bHide;
    engine::SceneNode* darkNode = dark->node();
    if (darkNode->activeSelf()) {
        // Halfway through the slide, a factor of 0.5 gives half of DARK_ALPHA.
        m_darkColor.a = (banner ? banner->m_fTransitionFactor : 0.0f) * DARK_ALPHA;
        dark->color = m_darkColor;
        // Stops catching touches as soon as folding begins, while the fade is still running.
        dark->raycastTarget = !folded;
        // Both conditions are needed: alpha is also near zero when unfolding starts, and switching
        // off then would cut the fade-in short.
        if (folded && m_darkColor.a < 0.001f) {
            darkNode->setActive(false);
            return;
        }
    }
    if (IsEnabled() && !folded && !darkNode->activeSelf()) darkNode->setActive(true);
}

bool UIPWCrossPromotionBanner::ShowCrossPromotion(POS pos, const engine::Vec3& offset) {
    PW::PWCrossPromotionHandler* h = handler();
    if (!h) return false;
    // Recorded before any early return, so that OnAppAdded can repeat the call with the same
    // corner and offset.
    m_request = {true, pos, offset};
    // While the list is loading this answers false, so the button is still placed below and the
    // call ends at the IsAvailable test.
    if (h->IsAllAppInstalled()) {
        // The base class's Show is called on purpose: this class's own Show(false) would cancel
        // the waiting request.
        UIPage::Show(false);
        return false;
    }
    m_plusBTPos = pos;
    UpdatePlusBTPos();
    // Must follow UpdatePlusBTPos, which resets the holder's position to zero.
    if (engine::RectTransform* holder = m_plusBTHolder.get()) holder->node()->setLocalPosition(offset);
    // The request stays waiting here.
    if (!h->IsAvailable()) return false;
    std::shared_ptr<PW::AppInfo> found;
    // Bounded as well: a handler fetching pictures again counts as not finished.
    for (int tries = h->GetAppCount(); tries > 0 && !h->IsAllAppInstalled(); --tries) {
        std::shared_ptr<PW::AppInfo> app = h->GetApp(m_nAppCounter++);
        if (app && !app->IsAppInstalled()) {
            found = std::move(app);
            break;
        }
    }
    if (!found) {
        UIPage::Show(false);
        return false;
    }
    // Cleared only once an app is found; from here on, further arrivals no longer trigger the
    // call.
    m_request.waiting = false;
    ShowApp(found);
    Enable(true);
    // Over the page that asked for it, which has just come to the front.
    UpdateSortingOrder();
    return true;
}

void UIPWCrossPromotionBanner::Show(bool bShow) {
    // Hiding the page from outside also drops a request that is still waiting, so a late app does
    // not bring it back.
    if (!bShow) m_request.waiting = false;
    UIPage::Show(bShow);
}

// An enabled page is left alone, so a new arrival does not replace the app on show.
void UIPWCrossPromotionBanner::OnAppAdded() {
    if (m_request.waiting && !IsEnabled()) ShowCrossPromotion(m_request.pos, m_request.offset);
}

// Looks through the apps once at most. With three apps, the counter at 2 and apps 2 and 0
// installed, it tries 2, 0 and 1, shows app 1 and leaves the counter at 5. If all are installed,
// the last one tried is shown; with no apps nothing changes.
void UIPWCrossPromotionBanner::NextApp() {
    PW::PWCrossPromotionHandler* h = handler();
    if (!h) return;
    std::shared_ptr<PW::AppInfo> last;
    for (int tries = h->GetAppCount(); tries > 0; --tries) {
        last = h->GetApp(m_nAppCounter++);
        if (last && !last->IsAppInstalled()) break;
    }
    if (last) ShowApp(last);
}

void UIPWCrossPromotionBanner::ShowApp(const std::shared_ptr<PW::AppInfo>& app) {
    // Shared ownership keeps the app, and with it the picture the image points to, alive while it
    // is displayed.
    m_showingApp = app;
    if (engine::UiRawImage* image = m_crossPromotionImage.get())
        PW::PromoPicture::Show(*image, app ? app->m_image : nullptr, m_pictureBox);
}

void UIPWCrossPromotionBanner::UpdatePlusBTPos() {
    engine::RectTransform* holder = m_plusBTHolder.get();
    const int corner = static_cast<int>(m_plusBTPos);
    // The range check guards the marker array against a position that is not a corner, COUNT
    // included.
    if (!holder || corner < 0 || corner >= COUNT) return;
    if (engine::RectTransform* marker = m_plusMarkers[corner].get())
        holder->node()->setParent(marker->node(), false);
    // Reset after the change of parent, so the holder sits exactly on its marker at normal size.
    holder->node()->setLocalPosition(engine::Vec3(0));
    holder->node()->setLocalScale(engine::Vec3(1));
    // The slide direction is mirrored: TL and BL get +x, the other corners -x.
    if (UIMovHelper* plus = m_plusMoveHelper.get())
        plus->Dir(m_plusBTPos == TL || m_plusBTPos == BL ? engine::Vec3(1, 0, 0) : engine::Vec3(-1, 0, 0));
}

void UIPWCrossPromotionBanner::GetRandomPlusAnim() {
    // Gives 5 to 7 seconds until the next change. Set before the checks below, so a missing
    // skeleton is not retried on each frame.
    m_plusTimer = std::uniform_real_distribution<float>(2.0f, 4.0f)(m_random) + 3.0f;
    engine::SkeletonAnimation* skel = m_plusSkel.get();
    if (!skel || !skel->data()) return;
    const engine::TrackEntry* current = skel->current(0);
    const std::string playing = current ? std::string(current->animation) : std::string();
    std::uniform_int_distribution<int> pick(1, PLUS_ANIMS);
    std::string name;
    // Draws again until the name differs from the one playing, so PLUS_ANIMS must be at least 2
    // for the loop to be sure to end.
    do {
        name = "Anim" + std::to_string(pick(m_random));
    } while (name == playing);
    skel->setAnimation(0, name, true);
}

bool UIPWCrossPromotionBanner::IsHaveCrossPromotion() const {
    const PW::PWCrossPromotionHandler* h = handler();
    return h && h->IsAvailable();
}

bool UIPWCrossPromotionBanner::IsShowingBanner() const {
    const UIMovHelper* banner = m_bannerMoveHelper.get();
    // Goes by the fold state and not by the slide, so it turns true as soon as unfolding is
    // requested.
    return IsEnabled() && banner && !banner->m_bHide;
}

bool UIPWCrossPromotionBanner::IsTextureLoaded(const std::string& s) const {
    return GetTextureLoaded(s) != nullptr;
}

std::shared_ptr<const engine::UiTexture>
UIPWCrossPromotionBanner::GetTextureLoaded(const std::string& s) const {
    // Empty entries are skipped, and the first texture with a matching name wins.
    for (const auto& texture : m_textures)
        if (texture && texture->name == s) return texture;
    return nullptr;
}

void UIPWCrossPromotionBanner::OnButtonClicked(engine::Button* button) {
    if (!button || !button->node()) return;
    const std::string_view name = button->node()->name();
    if (name == "CancelButton" || name == "DarkPanel" || name == "ExitButton") {
        PW::PWSoundManager::Click();
        // Moving on to the next app while folding means the banner opens with a different one next
        // time, if there is another to offer.
        FoldBanner(true);
        NextApp();
    } else if (name == "NextButton") {
        PW::PWSoundManager::Click();
        NextApp();
    } else if (name == "PlusButton") {
        PW::PWSoundManager::Click();
        FoldBanner(false);
    } else if (name.find("CrossPomotionButton") != std::string_view::npos) {
        PW::PWSoundManager::Click();
        // Must come before NextApp, which replaces m_showingApp; the other order would open the
        // wrong app's page.
        PW::PWCrossPromotionHandler::OpenStoreLink(m_showingApp.get());
        NextApp();
        FoldBanner(true);
    }
}
