// ConfigDocument: read once at start.
#include "api/ConfigDocument.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "auth/Tokens.h"

namespace server {

// Loads the document in one pass: the whole file as bytes, then the size, the JSON shape and each
// value's type. The entity tag is computed last, so only a body that passed every check gets one,
// and the body is kept byte for byte, not written anew from the parsed JSON.
std::optional<ConfigDocument> ConfigDocument::load(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ConfigDocument doc{text.str(), ""};
    if (doc.body.size() > 64 * 1024) {
        error = file + " is over the 64 KiB the game reads";
        return std::nullopt;
    }
    const auto json = nlohmann::json::parse(doc.body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = file + " is not a JSON object";
        return std::nullopt;
    }
    for (const auto& [key, value] : json.items()) {
        if (!value.is_number_integer()) {
            error.assign(file).append(": \"").append(key).append("\" is not a whole number");
            return std::nullopt;
        }
    }
    // HTTP wants an entity tag in quotes; half of the digest's 64 hex digits make it 34 characters
    // long.
    doc.etag = "\"" + Tokens::hash(doc.body).substr(0, 32) + "\"";
    return doc;
}

} // namespace server
