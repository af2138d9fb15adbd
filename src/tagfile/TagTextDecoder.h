// Turns the bytes of a tag text (file, resource or download) into the UTF-8 text the parser reads.
#pragma once

#include <string>
#include <string_view>

namespace PW {

/// Bytes are UTF-8 unless a byte-order mark says UTF-16 or UTF-32 (either byte order); the mark
/// itself is dropped. Malformed sequences, unpaired surrogates and a truncated last code unit each
/// become U+FFFD, so the tree only ever holds well-formed UTF-8.
class TagTextDecoder {
public:
    /// The decoded text. When the bytes are already clean UTF-8 the result views `bytes` (minus a
    /// mark) and nothing is copied; otherwise it views `storage`, which receives the conversion.
    static std::string_view Decode(std::string_view bytes, std::string& storage);

    /// Length of the longest prefix of `text` that is well-formed UTF-8.
    static std::size_t ValidUtf8Prefix(std::string_view text);
};

} // namespace PW
