// fuzz-sources: app/QueryArguments.cpp app/CommandLineFlags.cpp engine/net/UrlScheme.cpp engine/net/detail/CurlLibrary.cpp engine/runtime/Log.cpp engine/platform/ListedInstalledApps.cpp
// fuzz-links: SDL2::SDL2 CURL::libcurl
// Fuzzes the page address's query string (anyone can hand out a link): any bytes give arguments,
// never a crash, and only the page's own flags come through, each value right after its flag.
#include "app/CommandLine.h"
#include "app/QueryArguments.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

/// A flag the page takes (and so whether a value must follow it), else null.
const CommandLine::Flag* pageFlag(const std::string& arg) {
    const CommandLine::Flag* flag = CommandLine::FindFlag(arg);
    return flag && flag->use.onPage && arg == flag->name ? flag : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view query(reinterpret_cast<const char*>(data), size);
    const QueryArguments q = QueryArguments::parse(query);
    for (std::size_t i = 0; i < q.args.size(); ++i) {
        const std::string& arg = q.args[i];
        const CommandLine::Flag* flag = pageFlag(arg);
        if (!flag) std::abort();                                   // a flag the page does not take
        if (*flag->argument && ++i >= q.args.size()) std::abort(); // a flag without its value
    }
    return 0;
}
