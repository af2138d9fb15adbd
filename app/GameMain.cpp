// runGame: the game as the command line asks, through the one game host.
#include "GameMain.h"

#include <iostream>
#include <optional>

#include "GameHost.h"
#include "ReplayOptions.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayWriter.h"

int runGame(const CommandLine& given, std::ostream& out, std::ostream& err) {
    CommandLine options = given;
    GameHost::Session session;
    std::optional<engine::ReplayFile> replay;
    std::unique_ptr<engine::ReplayWriter> writer;
    std::string error;
    if (!options.replay.empty()) {
        replay = engine::ReplayFile::load(options.replay, error);
        if (!replay || !ReplayOptions::apply(*replay, options, error)) {
            err << "brickloft: cannot replay " << options.replay << ": " << error << "\n";
            return 2;
        }
        session.replay = &*replay;
    }
    if (!options.record.empty()) {
        writer = engine::ReplayWriter::open(options.record, error);
        if (!writer) {
            err << "brickloft: cannot record to " << options.record << ": " << error << "\n";
            return 2;
        }
        session.record = writer.get();
    }
    GameHost host(options, {}, session);
    return host.runAsAsked(out, err);
}

int runGame(const CommandLine& options, std::ostream& out) {
    return runGame(options, out, std::cerr);
}
