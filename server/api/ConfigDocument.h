// The remote-configuration document the server hands the game, with its entity tag.
#pragma once

#include <optional>
#include <string>

namespace server {

struct ConfigDocument {
    std::string body;
    std::string etag; ///< quoted, from the body's SHA-256

    /// Reads `file`: one JSON object of whole numbers, as the game reads it. Nothing, with `error`,
    /// otherwise (the server does not start on a document the game would refuse).
    static std::optional<ConfigDocument> load(const std::string& file, std::string& error);
};

} // namespace server
