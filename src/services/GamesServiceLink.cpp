// The installed games-service link; by default the games-service handler itself.
#include "services/GamesServiceLink.h"

#include "services/PWGPGSHandler.h"

namespace PW {
namespace {

GamesServiceLink* g_link = nullptr;

} // namespace

GamesServiceLink& GamesServiceLink::Current() {
    return g_link ? *g_link : *PWGPGSHandler::Instance();
}
void GamesServiceLink::Install(GamesServiceLink* link) {
    g_link = link;
}

} // namespace PW
