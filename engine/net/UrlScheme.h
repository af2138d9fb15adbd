// The scheme of an address, read by a real URL parser (libcurl's), not by string matching.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class UrlScheme {
public:
    /// The scheme in lower case ("https"), or empty when `url` is not a well-formed absolute URL
    /// (spaces, control characters, no "scheme://", an empty host for network schemes).
    static std::string of(std::string_view url);
    static bool isHttp(std::string_view url);
};

} // namespace engine
