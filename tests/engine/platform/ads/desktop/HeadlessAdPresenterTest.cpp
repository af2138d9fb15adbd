// The headless presenter: countdown in game time, outcomes, one ad at a time, counters.
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/ads/desktop/HeadlessAdPresenter.h"

using engine::AdFormat;

namespace {

// Leaves closeAfter at zero unless a test sets it, and with zero an ad may be closed at any
// moment: the Outcomes case that closes after 100 frames, 1.67 s into a 5 s video, relies on that.
engine::AdShowRequest request(AdFormat format, float seconds, float closeAfter = 0.0f) {
    engine::AdShowRequest r;
    r.format = format;
    r.durationSeconds = seconds;
    r.closeButtonAfterSeconds = closeAfter;
    return r;
}

TEST(HeadlessAdPresenter, Outcomes) {
    enum Action { Wait, Close, Click };
    const struct {
        const char* name;
        bool autoFinish;
        int frames; ///< at 1/60 s before the action (5 s is 300 frames)
        Action action;
        bool watched, clicked;
    } cases[] = {
        {"EndsByItselfWhenTheCountdownRunsOut", true, 290, Wait, true, false},
        {"ClosedEarlyIsNotWatched", true, 100, Close, false, false},
        {"ClickedVideoGoesOnAndIsStillWatchedToTheEnd", true, 30, Click, true, true},
        {"WaitsForTheCloseButtonWithoutAutoFinish", false, 400, Close, true, false},
    };
    for (const auto& c : cases) {
        engine::HeadlessAdPresenter presenter;
        presenter.setAutoFinish(c.autoFinish);
        std::optional<engine::AdOutcome> outcome;
        int calls = 0;
        ASSERT_TRUE(
            presenter.present(request(AdFormat::RewardedVideo, 5.0f), [&](const engine::AdOutcome& o) {
                outcome = o;
                ++calls;
            }));
        for (int i = 0; i < c.frames; ++i)
            presenter.tick(1.0f / 60.0f);
        // Holds for the last case too: its 400 frames are 6.67 s, well past the 5 s video, yet
        // with auto finish off the ad waits for close() before it reports anything.
        EXPECT_FALSE(outcome) << c.name;
        // The 290 frames so far make 4.83 s, so the callback must still be silent; 20 more make
        // 310 frames, 5.17 s, which passes the end with room for rounding in the summed 1/60
        // steps.
        if (c.action == Wait)
            for (int i = 0; i < 20; ++i)
                presenter.tick(1.0f / 60.0f);
        if (c.action == Close) {
            EXPECT_TRUE(presenter.close());
        }
        if (c.action == Click) {
            EXPECT_TRUE(presenter.click());
            EXPECT_TRUE(presenter.presenting()) << "the video goes on behind its link";
            EXPECT_FALSE(outcome);
            // The click came at 0.5 s; 300 more frames bring the total to 5.5 s, so the video runs
            // out and the one outcome carries both clicked and watchedToEnd.
            for (int i = 0; i < 300; ++i)
                presenter.tick(1.0f / 60.0f);
        }
        ASSERT_TRUE(outcome) << c.name;
        EXPECT_EQ(outcome->watchedToEnd, c.watched) << c.name;
        EXPECT_EQ(outcome->clicked, c.clicked) << c.name;
        EXPECT_FALSE(presenter.presenting());
        // A late tick and a second close() find no ad to end, so the callback count stays at one.
        presenter.tick(10.0f);
        EXPECT_FALSE(presenter.close());
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(presenter.watchedToEndCount(AdFormat::RewardedVideo), c.watched ? 1 : 0);
    }
}

TEST(HeadlessAdPresenter, ShowsOneAdAtATimeAndCountsThem) {
    engine::HeadlessAdPresenter presenter;
    int done = 0;
    ASSERT_TRUE(presenter.present(request(AdFormat::Interstitial, 2.0f, 1.0f),
                                  [&](const engine::AdOutcome&) { ++done; }));
    // Refused because an ad is already up. Its callback adds 100, so if it were ever run, done
    // could not be 1 at the end of the test.
    EXPECT_FALSE(presenter.present(request(AdFormat::RewardedVideo, 1.0f),
                                   [&](const engine::AdOutcome&) { done += 100; }));
    EXPECT_FALSE(presenter.closeButtonVisible());
    presenter.tick(1.0f);
    EXPECT_TRUE(presenter.closeButtonVisible());
    EXPECT_FLOAT_EQ(presenter.remainingSeconds(), 1.0f);
    EXPECT_EQ(presenter.current().format, AdFormat::Interstitial);
    // Two ticks of 1 s use up the 2 s exactly, and the ad ends without close() because auto finish
    // is on unless switched off.
    presenter.tick(1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(presenter.presentedCount(AdFormat::Interstitial), 1);
    // A refused request is not counted as presented.
    EXPECT_EQ(presenter.presentedCount(AdFormat::RewardedVideo), 0);
}

TEST(HeadlessAdPresenter, TheNextAdMayBePresentedFromTheDoneCallback) {
    engine::HeadlessAdPresenter presenter;
    bool second = false;
    // The callback asks the same presenter for another ad, so the first must already be let go
    // when its callback runs; otherwise this call would be refused as in the test above.
    presenter.present(request(AdFormat::Interstitial, 0.5f), [&](const engine::AdOutcome&) {
        second = presenter.present(request(AdFormat::Interstitial, 0.5f), [](const engine::AdOutcome&) {});
    });
    // Ends the first ad only: the second one, also 0.5 s long, is started within this tick and
    // must still be up after it.
    presenter.tick(0.5f);
    EXPECT_TRUE(second);
    EXPECT_TRUE(presenter.presenting());
}

} // namespace
