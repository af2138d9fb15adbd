// UILoseMenu: labels and ads on each showing, the video offer, the buttons.
#include "ui/pages/UILoseMenu.h"

#include <algorithm>
#include <string>

#include "core/SoundManager.h"
#include "core/UserStorage.h"
#include "engine/math/Saturating.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/TheStack.h"
#include "promo/UIPWCrossPromotionBanner.h"
#include "services/HRemoteCfg.h"
#include "services/PWGPGSHandler.h"
#include "services/PWHelper.h"
#include "services/ads/PWAdsHandler.h"
#include "ui/FadeOutScreen.h"

namespace {

// Runs the page a player sees when a run ends. Each enable refreshes the reward size, the ads, the
// labels and the new-best mark; the per-frame hook then shows or hides the video offer and looks
// for a finished video. A press on "ReviveButton" sets two flags that tie these together:
// m_bRewaredVideoShown keeps the offer away and m_waittingForVideo makes CheckVideoOutcome look
// for the result. A rewarded video ends in OnRewared, which totals the coins and hands them to the
// stack.
void click() {
    if (SoundManager* sounds = SoundManager::instance) sounds->Click();
}

} // namespace

std::int32_t UILoseMenu::ClampReward(std::int64_t remote) {
    // The service's integers are 64-bit: held to the range before they are narrowed, so a huge
    // reward is the largest one, never what its low 32 bits say.
    return engine::saturateToInt(remote, MIN_REWARDED, MAX_REWARDED);
}

void UILoseMenu::awake() {
    instance = this;
    UIPage::awake();
}

void UILoseMenu::onEnable() {
    // While the remote values are pending, the size already held stays, which is 35 until a remote
    // one is first read. A remote 1000 becomes 500 and a remote 0 becomes 10.
    if (!HRemoteCfg::IsPending) m_rewardedCoins = ClampReward(HRemoteCfg::GetInt(VIDEO_REWARDED_COINS));
    if (PWAdsHandler* ads = PWAdsHandler::Instance()) {
        ads->ShowBanner();
        ads->ShowInterstitial(true, false);
    }
    if (engine::UiText* best = m_highScoreText.get()) {
        const UserStorage* storage = UserStorage::Instance();
        best->setText(std::to_string(storage ? storage->GetLeaderboard(UserStorage::TOP_SCORE) : 0));
    }
    const TheStack* stack = TheStack::instance.get();
    if (engine::UiText* score = m_scoreText.get()) score->setText(std::to_string(stack ? stack->Score() : 0));
    if (engine::SceneNode* mark = m_newBestMark.get()) mark->setActive(stack && stack->NewBest());
    // A new showing may offer a video again. m_waittingForVideo is left alone, so a video whose
    // result is still unread is judged on a later frame.
    m_bRewaredVideoShown = false;
    if (UIPWCrossPromotionBanner* promo = UIPWCrossPromotionBanner::instance.get())
        promo->ShowCrossPromotion(UIPWCrossPromotionBanner::TR, engine::Vec3(0, -120, 0));
}

void UILoseMenu::update() {
    UIPage::update();
    // The offer is settled before the outcome is read, so after a skipped video the button returns
    // on the next frame at the earliest.
    UpdateOffer();
    CheckVideoOutcome();
}

void UILoseMenu::UpdateOffer() {
    engine::RectTransform* offer = m_rewardedVideoButton.get();
    if (!offer) return;
    const PWAdsHandler* ads = PWAdsHandler::Instance();
    const bool show = !m_bRewaredVideoShown && ads && ads->IsRewardBasedVideoLoaded();
    if (offer->node()->activeSelf() != show) offer->node()->setActive(show);
}

void UILoseMenu::CheckVideoOutcome() {
    if (!m_waittingForVideo) return;
    PWAdsHandler* ads = PWAdsHandler::Instance();
    if (!ads || !ads->IsRewaredVideoFinished()) return;
    // Cleared before paying, so one started video pays at most once.
    m_waittingForVideo = false;
    if (ads->IsRewaredVideoShown())
        OnRewared(m_rewardedCoins);
    else
        m_bRewaredVideoShown = false; // skipped or failed: the offer may come back
    // Reset last, since the branch above still reads the handler's answer.
    ads->ResetRewardedVideoFlags();
}

void UILoseMenu::OnRewared(int nCoins) {
    // The page's totals grow even when no stack exists to receive the coins; the sum saturates
    // instead of wrapping.
    m_nCoinsPaid = engine::saturatingAdd(m_nCoinsPaid, nCoins);
    ++m_nRewardsPaid;
    if (TheStack* stack = TheStack::instance.get()) stack->GiveCoins(engine::Vec3(0), nCoins);
}

void UILoseMenu::Reload() {
    click();
    Enable(false);
    if (FadeOutScreen* fade = FadeOutScreen::Instance()) fade->LoadScene(GAME_SCENE);
}

void UILoseMenu::OnButtonClicked(engine::Button* button) {
    if (!button || !button->node()) return;
    const std::string& name = button->node()->name();
    if (name == "RepplayButton" || name == "HomeButton") {
        Reload();
    } else if (name == "ShareButton") {
        if (PWAdsHandler* ads = PWAdsHandler::Instance()) ads->HideBanner();
        click();
        PW::PWHelper::Invite(Info::AppInfo::APP_NAME, Info::AppInfo::INVITE_MESSAGE,
                             Info::AppInfo::INVITE_ACTION, Info::AppInfo::INVITE_LINK);
    } else if (name == "LeaderboardButton") {
        click();
        PW::PWGPGSHandler::Instance()->ShowLeaderboardUI();
    } else if (name == "ReviveButton") {
        click();
        if (PWAdsHandler* ads = PWAdsHandler::Instance()) ads->ShowRewardBasedVideo(true);
        // Hidden at once; the flag set below keeps UpdateOffer from showing it again on the next
        // frame.
        if (engine::RectTransform* offer = m_rewardedVideoButton.get()) offer->node()->setActive(false);
        m_bRewaredVideoShown = true;
        m_waittingForVideo = true;
    }
}
