// LeaderboardPageRelay: forwards to UILeaderboardMenu::instance.
#include "ui/pages/LeaderboardPageRelay.h"

#include "engine/runtime/Log.h"
#include "ui/pages/UILeaderboardMenu.h"

// The page is looked up on each call and not stored, so a page that replaces an earlier one is
// used without re-registering.
void LeaderboardPageRelay::showLeaderboard(const engine::LeaderboardView& view) {
    if (UILeaderboardMenu* page = UILeaderboardMenu::instance.get())
        page->ShowLeaderboard(view);
    else
        engine::Log::warning("No leaderboard page to show the leaderboard on");
}
