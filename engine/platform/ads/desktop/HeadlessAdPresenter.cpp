// Headless full-screen ads: countdown in game time, outcome to the network.
#include "engine/platform/ads/desktop/HeadlessAdPresenter.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/Time.h"

namespace engine {

// Plays one full-screen ad at a time as a countdown. An accepted ad gathers time in tick() until
// the countdown, close() or a click on an interstitial leads to finish(), which reports through
// the stored callback. While an ad is active another is refused, and its callback is not kept.
bool HeadlessAdPresenter::present(const AdShowRequest& request, Done done) {
    if (m_active) return false;
    m_request = request;
    m_done = std::move(done);
    m_elapsed = 0.0f;
    m_clicked = false;
    m_active = true;
    ++m_presented[index(request.format)];
    return true;
}

void HeadlessAdPresenter::uiEvents() {
    tick(Time::deltaTime());
}

void HeadlessAdPresenter::tick(float dt) {
    if (!m_active) return;
    // A negative step counts as zero, so elapsed time never runs backwards.
    m_elapsed += std::max(dt, 0.0f);
    if (m_autoFinish && m_elapsed >= m_request.durationSeconds) finish();
}

bool HeadlessAdPresenter::close() {
    if (!m_active) return false;
    finish();
    return true;
}

bool HeadlessAdPresenter::click() {
    if (!m_active) return false;
    m_clicked = true;
    ++m_clicks;
    // A 5 second interstitial clicked at 2 seconds ends as clicked but not watched to the end; a
    // rewarded video carries the click to its own end.
    if (m_request.format == AdFormat::Interstitial) finish();
    return true;
}

float HeadlessAdPresenter::remainingSeconds() const {
    return m_active ? std::max(0.0f, m_request.durationSeconds - m_elapsed) : 0.0f;
}

void HeadlessAdPresenter::finish() {
    AdOutcome outcome;
    outcome.watchedToEnd = m_elapsed >= m_request.durationSeconds;
    outcome.clicked = m_clicked;
    outcome.secondsWatched = m_elapsed;
    if (outcome.watchedToEnd) ++m_watched[index(m_request.format)];
    // Cleared first: the network may present its next ad from inside `done`.
    m_active = false;
    // Moved to a local first, so a present() made inside the call can store its own callback
    // without replacing the one running.
    Done done = std::exchange(m_done, nullptr);
    if (done) done(outcome);
}

} // namespace engine
