// runGame: the game as the command line asks, through the one game host.
#include "GameMain.h"

#include "GameHost.h"

int runGame(const CommandLine& options, std::ostream& out) {
    GameHost host(options);
    return host.runAsAsked(out);
}
