// fuzz-sources: app/QueryArguments.cpp
// Fuzzes the page address's query string (anyone can hand out a link): any bytes give arguments,
// never a crash, and only the page's own flags come through, each value right after its flag.
#include "app/QueryArguments.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool takesValue(const std::string& arg) {
    return arg == "--frames" || arg == "--seed" || arg == "--autoplay-error" || arg == "--ad-load-seconds";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view query(reinterpret_cast<const char*>(data), size);
    const QueryArguments q = QueryArguments::parse(query);
    for (std::size_t i = 0; i < q.args.size(); ++i) {
        const std::string& arg = q.args[i];
        if (takesValue(arg)) {
            if (++i >= q.args.size()) std::abort(); // a flag without its value
        } else if (arg != "--autoplay") {
            std::abort(); // a flag the page does not take
        }
    }
    return 0;
}
