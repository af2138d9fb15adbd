// UIAdPage: presenting, the countdown and progress, closing and reporting.
#include "ui/pages/UIAdPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "ui/pages/AdLinkOpener.h"

void UIAdPage::awake() {
    instance = this;
    UIPage::awake();
}

void UIAdPage::onDestroy() {
    // The world is going away with an ad on screen: the network hears that it was closed.
    Dismiss();
    UIPage::onDestroy();
}

bool UIAdPage::present(const engine::AdShowRequest& request, Done done) {
    if (m_bPresenting) return false;
    m_request = request;
    m_done = std::move(done);
    m_bPresenting = true;
    m_bClicked = false;
    m_fElapsed = 0.0f;
    ++m_presented[Index(request.format)];

    SetText(m_headlineText, request.headline.empty() ? std::string("Advertisement") : request.headline);
    SetText(m_titleText, request.creative ? request.creative->advertiser : request.network);
    SetText(m_placementText, request.network + "  -  " + request.placement);
    if (engine::UiText* reward = m_rewardText.get())
        reward->node()->setActive(request.format == engine::AdFormat::RewardedVideo);
    Refresh(true);

    // Over everything, outside the menu stack: the page below stays as it is.
    UpdateSortingOrder();
    Enable(true);
    return true;
}

float UIAdPage::RemainingSeconds() const {
    return m_bPresenting ? std::max(0.0f, m_request.durationSeconds - m_fElapsed) : 0.0f;
}

bool UIAdPage::CloseButtonVisible() const {
    return m_bPresenting && m_fElapsed >= m_request.closeButtonAfterSeconds;
}

void UIAdPage::update() {
    UIPage::update();
    if (!m_bPresenting) return;
    m_fElapsed += std::max(0.0f, engine::Time::deltaTime());
    Refresh(false);
}

void UIAdPage::Refresh(bool force) {
    const float remaining = RemainingSeconds();
    // Game time adds up in float steps: a hair over a whole second still reads as that second.
    const int seconds = static_cast<int>(std::ceil(remaining - 1e-3f));
    const bool watched = m_fElapsed >= m_request.durationSeconds;
    const int phase = watched ? 2 : (CloseButtonVisible() ? 1 : 0);

    if (engine::RectTransform* fill = m_progressFill.get()) {
        const float t =
            m_request.durationSeconds > 0 ? std::min(1.0f, m_fElapsed / m_request.durationSeconds) : 1.0f;
        fill->setAnchors({0, 0}, {t, 1});
        fill->setSizeDelta({0, 0});
        fill->setAnchoredPosition({0, 0});
    }
    if (force || seconds != m_nShownSeconds) {
        m_nShownSeconds = seconds;
        // Formatted in place: the labels change once a second while an ad runs.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d", seconds);
        SetText(m_countdownText, buffer);
        std::snprintf(buffer, sizeof buffer, "Ad ends in %d s", seconds);
        if (!watched) SetText(m_statusText, buffer);
    }
    if (!force && phase == m_nShownPhase) return;
    m_nShownPhase = phase;
    if (engine::RectTransform* close = m_closeButton.get()) close->node()->setActive(phase > 0);
    if (engine::RectTransform* badge = m_countdownBadge.get()) badge->node()->setActive(phase == 0);
    if (watched) {
        SetText(m_statusText, "Ad finished");
        SetText(m_rewardText, "Reward earned! Close the ad to collect it");
    } else {
        SetText(m_rewardText, m_request.rewardText.empty()
                                  ? std::string("Watch to the end to earn your reward")
                                  : m_request.rewardText);
    }
}

void UIAdPage::SetText(const engine::Ref<engine::UiText>& label, std::string_view text) {
    if (engine::UiText* t = label.get()) t->setText(text);
}

bool UIAdPage::Close() {
    if (!CloseButtonVisible()) return false;
    Finish(true);
    return true;
}

bool UIAdPage::Click() {
    if (!m_bPresenting) return false;
    m_bClicked = true;
    ++m_nClicks;
    if (m_request.creative && !m_request.creative->link.empty())
        AdLinkOpener::Current().OpenLink(m_request.creative->link);
    // A video goes on behind the link, so the reward can still be earned.
    if (m_request.format == engine::AdFormat::Interstitial) Finish(true);
    return true;
}

void UIAdPage::Dismiss() {
    if (m_bPresenting) Finish(false);
}

void UIAdPage::Finish(bool hidePage) {
    engine::AdOutcome outcome;
    outcome.watchedToEnd = m_fElapsed >= m_request.durationSeconds;
    outcome.clicked = m_bClicked;
    outcome.secondsWatched = m_fElapsed;
    if (outcome.watchedToEnd) ++m_watched[Index(m_request.format)];
    m_bPresenting = false;
    m_nShownPhase = -1;
    if (hidePage) Enable(false);
    // Cleared first: the network may present its next ad from inside `done`.
    Done done = std::exchange(m_done, nullptr);
    if (done) done(outcome);
}

void UIAdPage::OnButtonClicked(engine::Button* button) {
    if (!button || !button->node()) return;
    const std::string& name = button->node()->name();
    if (name == "CloseButton")
        Close();
    else if (name == "LearnMoreButton")
        Click();
}
