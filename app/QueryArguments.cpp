// QueryArguments: split at '&', decode, keep the page's flags.
#include "QueryArguments.h"

#include "CommandLine.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// A '%' without two hex digits after it stays as it is, as browsers read it.
std::string decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

/// What a page can be asked for (the flags marked for it): the rest of the command line
/// (headless, screenshots, data directory) has no meaning inside a browser.
const CommandLine::Flag* pageFlag(std::string_view name) {
    const CommandLine::Flag* flag = CommandLine::FindFlag("--" + std::string(name));
    return flag && flag->use.onPage && std::string_view(flag->name) == "--" + std::string(name) ? flag
                                                                                                : nullptr;
}

/// A switch given a value: "0", "false", "no" and "off" turn it off; anything else (or none) on.
bool switchedOn(const std::string& value) {
    return value != "0" && value != "false" && value != "no" && value != "off";
}

} // namespace

QueryArguments QueryArguments::parse(std::string_view query) {
    QueryArguments result;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view part = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
        if (part.empty()) continue;
        const std::size_t equals = part.find('=');
        const std::string name = decode(part.substr(0, equals));
        const bool hasValue = equals != std::string_view::npos;
        const std::string value = hasValue ? decode(part.substr(equals + 1)) : std::string{};
        const CommandLine::Flag* flag = pageFlag(name);
        const bool takesValue = flag && *flag->argument;
        if (!flag || (takesValue && !hasValue)) {
            result.ignored.push_back(std::string(part));
            continue;
        }
        if (!takesValue) {
            if (!hasValue || switchedOn(value)) result.args.push_back("--" + name);
            continue;
        }
        result.args.push_back("--" + name);
        result.args.push_back(value);
    }
    return result;
}
