// The installed games-service link, quiet by default.
#include "services/GamesServiceLink.h"

namespace PW {
namespace {

class QuietLink : public GamesServiceLink {
public:
    void SetDefaultLeaderboardForUI(const std::string&) override {}
    void TrySilentSignIn() override {}
    void SubmitLeaderboard(const std::string&, long long) override {}
};

QuietLink g_quiet;
GamesServiceLink* g_link = nullptr;

} // namespace

GamesServiceLink& GamesServiceLink::Current() {
    return g_link ? *g_link : g_quiet;
}
void GamesServiceLink::Install(GamesServiceLink* link) {
    g_link = link;
}

} // namespace PW
