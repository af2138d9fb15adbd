// LeaderboardPageRelay: forwards to UILeaderboardMenu::instance.
#include "ui/pages/LeaderboardPageRelay.h"

#include "engine/runtime/Log.h"
#include "ui/pages/UILeaderboardMenu.h"
#include "ui/pages/UINamePage.h"

// Looks the page up afresh on each call and keeps no pointer, so a page may be destroyed and
// rebuilt between calls.
void LeaderboardPageRelay::showLeaderboard(const engine::LeaderboardView& view) {
    if (UILeaderboardMenu* page = UILeaderboardMenu::instance.get())
        page->ShowLeaderboard(view);
    else
        engine::Log::warning("No leaderboard page to show the leaderboard on");
}

void LeaderboardPageRelay::askName(const std::string& current, NameChosen done) {
    if (UINamePage* page = UINamePage::instance.get()) {
        page->Ask(current, std::move(done));
        return;
    }
    engine::Log::warning("No name page to ask for the player's name on");
    // Answers with no name, so the caller isn't left waiting for a page that can't ask.
    if (done) done(std::nullopt);
}
