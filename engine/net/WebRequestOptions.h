// What a web request asks for: the address and the limits it runs under.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Defaults suit small documents and pictures. Only http and https are fetched; file:// only
/// when allowFile is set by a caller that names a local file on purpose (never for addresses
/// that come from a download). Redirects may lead to http and https only.
struct WebRequestOptions {
    std::string url;
    /// A GET unless a body is to be sent: POST sends `body` (JSON, text).
    enum class Method : std::uint8_t { Get, Post } method = Method::Get;
    std::string body;
    /// Extra request headers, name and value ("Content-Type", "Authorization"). A value is sent as
    /// it is and never logged.
    std::vector<std::pair<std::string, std::string>> headers;
    float connectTimeoutSeconds = 10.0f;
    /// The whole transfer, connection included.
    float totalTimeoutSeconds = 30.0f;
    /// The body may not grow past this; the transfer stops as soon as it does.
    std::size_t maxBytes = 4u * 1024u * 1024u;
    int maxRedirects = 3;
    bool allowFile = false;
};

} // namespace engine
