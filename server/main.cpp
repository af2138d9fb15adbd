// brickloft-server: the leaderboard server, or (started by itself) one verification worker.
#include <iostream>
#include <string>
#include <vector>

#include "ServerMain.h"
#include "ServerOptions.h"
#include "verify/VerifyWorker.h"

// Picks the role of the process from its first argument. The worker flag hands the remaining
// arguments to the verification worker; otherwise they are parsed as server options. Bad options
// print the reason and usage to standard error and exit with 2.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == server::VerifyWorker::kFlag)
        return server::VerifyWorker::main({args.begin() + 1, args.end()});
    std::string error;
    const auto options = server::ServerOptions::parse(args, error);
    if (!options) {
        std::cerr << "brickloft-server: " << error << "\n\n" << server::ServerOptions::usage();
        return 2;
    }
    if (options->help) {
        std::cout << server::ServerOptions::usage();
        return 0;
    }
    return server::runServer(*options, std::cout);
}
