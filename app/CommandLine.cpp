// Flag parsing: each argument read by its row of the flag table (CommandLineFlags.cpp), then the
// rules between flags.
#include "CommandLine.h"

// Turns the program's arguments into a CommandLine, or into one error text for the first thing
// found wrong. Each argument is looked up in the flag table, whose row reads the value into the
// options; rules that span several flags run after the loop, so the order of the flags does not
// matter to them. takeServicesFromServer is a separate step for the caller, who can leave it out
// for a replay.
std::string CommandLine::versionLine() {
    return std::string("brickloft ") + BRICKLOFT_VERSION + "\n";
}

void CommandLine::takeServicesFromServer() {
    if (server.empty()) return;
    if (remoteConfig.empty()) remoteConfig = server + "/v1/config";
    if (promoUrl.empty()) promoUrl = server + "/promo";
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    bool framesGiven = false;
    std::string playFlag; ///< a flag that changes play, which a replay brings itself
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Flag* flag = FindFlag(a);
        if (!flag) {
            error = "unknown flag '" + a + "'";
            return std::nullopt;
        }
        std::string value;
        if (*flag->argument) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            value = args[++i];
        }
        if (!flag->read(cl, value, error)) return std::nullopt;
        if (flag->use.changesPlay) playFlag = a;
        if (std::string_view(flag->name) == "--frames") framesGiven = true;
    }
    if (!cl.replay.empty() && !cl.record.empty()) {
        error = "--record and --replay do not go together";
        return std::nullopt;
    }
    if (!cl.replay.empty() && !playFlag.empty()) {
        error = playFlag + " cannot be given with --replay: the replay holds its own";
        return std::nullopt;
    }
    // Decided after the loop because --headless may follow --frames, and by framesGiven because an
    // explicit 0 means no limit.
    if (cl.headless && !framesGiven) cl.frames = 600;
    return cl;
}
