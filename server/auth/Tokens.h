// Player tokens: made from the system's random source, kept only as their SHA-256.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

class Tokens {
public:
    /// 32 random bytes as 43 characters of URL-safe base64 (no padding).
    static std::string make();
    /// Lower-case hex SHA-256 of `token`: what the stores keep and look up.
    static std::string hash(std::string_view token);
    /// The token of an `Authorization: Bearer TOKEN` header value, or nothing when the value is
    /// not that form or the token could not be one we made.
    static std::optional<std::string> fromAuthorization(std::string_view header);

    static constexpr std::size_t kLength = 43;
};

} // namespace server
