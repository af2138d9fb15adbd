// Tokens: OpenSSL's random bytes and SHA-256 (OpenSSL is here for nothing else).
#include "auth/Tokens.h"

#include <array>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace server {

namespace {

// Makes random tokens, hashes text to SHA-256 hex and takes a token out of an Authorization
// header. make() and fromAuthorization() must agree on kLength and on this alphabet, or tokens
// handed out would be refused when they come back. ConfigDocument uses hash() as well, for its
// entity tag.
constexpr char kBase64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

bool isTokenChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

} // namespace

std::string Tokens::make() {
    std::array<unsigned char, 33> bytes{}; // 33 bytes fill 44 characters; the last one goes
    // Only 32 bytes are random; the 33rd stays zero to complete the last group of three. The 256
    // bits end within the 43rd character, so the dropped 44th carried none of them.
    if (RAND_bytes(bytes.data(), 32) != 1) throw std::runtime_error("no random bytes for a token");
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            out.push_back(kBase64Url[(v >> shift) & 63]);
    }
    out.resize(kLength);
    return out;
}

std::string Tokens::hash(std::string_view token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0x3f becomes "3f".
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

std::optional<std::string> Tokens::fromAuthorization(std::string_view header) {
    constexpr std::string_view kScheme = "Bearer ";
    // The exact length is checked first, so extra spaces or trailing text fail here, as does
    // "bearer" in lower case.
    if (header.size() != kScheme.size() + kLength || header.substr(0, kScheme.size()) != kScheme)
        return std::nullopt;
    const std::string_view token = header.substr(kScheme.size());
    for (char c : token)
        if (!isTokenChar(c)) return std::nullopt;
    return std::string(token);
}

} // namespace server
