// The installed games-service link, else the game's default one, else a quiet link.
#include "core/GamesServiceLink.h"

namespace PW {
namespace {

class QuietLink : public GamesServiceLink {
public:
    void SetDefaultLeaderboardForUI(const std::string&) override {}
    void TrySilentSignIn() override {}
    void SubmitLeaderboard(const std::string&, int) override {}
};

GamesServiceLink* g_link = nullptr;
GamesServiceLink& (*g_default)() = nullptr;

} // namespace

GamesServiceLink& GamesServiceLink::Current() {
    if (g_link) return *g_link;
    if (g_default) return g_default();
    static QuietLink quiet;
    return quiet;
}

void GamesServiceLink::Install(GamesServiceLink* link) {
    g_link = link;
}

void GamesServiceLink::SetDefault(GamesServiceLink& (*defaultLink)()) {
    g_default = defaultLink;
}

} // namespace PW
