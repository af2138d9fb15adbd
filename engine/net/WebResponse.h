// How a web request ended: its outcome, the HTTP status, an error text and the body.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class WebResult : std::uint8_t {
    Pending,   ///< still running
    Success,   ///< transfer complete with a 2xx status (any complete file:// read)
    Failed,    ///< refused, unreachable, timed out, too large, or a non-2xx status
    Cancelled, ///< its owner let it go, or the service shut down first
};

struct WebResponse {
    WebResult result = WebResult::Pending;
    /// The HTTP status of the last response (after redirects); 0 when none arrived or for files.
    long status = 0;
    /// Empty on success; otherwise one line saying what went wrong.
    std::string error;
    std::vector<std::uint8_t> bytes;

    bool ok() const { return result == WebResult::Success; }
    std::string_view text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
};

} // namespace engine
