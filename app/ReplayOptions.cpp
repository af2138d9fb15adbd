// ReplayOptions: the play-changing flags, to and from a replay's header, as the flag table says.
#include "ReplayOptions.h"

#include "engine/replay/ReplayFile.h"

// Both directions work from the flag table: a flag with a toReplay function is stored under its
// word, and apply finds it again by putting "--" before that name, then has fromReplay read the
// value.
std::vector<std::pair<std::string, std::string>> ReplayOptions::of(const CommandLine& options) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const CommandLine::Flag& flag : CommandLine::Flags())
        if (flag.toReplay) out.emplace_back(std::string(flag.word()), flag.toReplay(options));
    return out;
}

bool ReplayOptions::apply(const engine::ReplayFile& file, CommandLine& options, std::string& error) {
    // Set before any option is checked, so after a false return `options` is already partly
    // changed.
    options.seed = file.seed;
    options.frames = file.frames;
    for (const auto& [name, value] : file.options) {
        const CommandLine::Flag* flag = CommandLine::FindFlag("--" + name);
        // A flag that exists but has no fromReplay is refused like an unknown name.
        if (!flag || !flag->fromReplay) {
            error = "the option '" + name + "' is not one this build knows (recorded by brickloft " +
                    file.build + ")";
            return false;
        }
        if (!flag->fromReplay(options, value)) {
            error.assign("the option ").append(name).append(" has a bad value '").append(value).append("'");
            return false;
        }
    }
    return true;
}
