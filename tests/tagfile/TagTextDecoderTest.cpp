// Decoding tag text bytes: byte-order marks, UTF-16/32 and repair of malformed UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "tagfile/TagTextDecoder.h"

namespace {

using namespace std::string_literals;

// Passes raw bytes to the decoder and expects UTF-8 text back, whatever encoding the byte-order
// mark announces. Decode returns a view and takes a string for storage: valid UTF-8 is viewed in
// place in the input, while converted or repaired text needs room of its own. Both the input bytes
// and the storage must therefore outlive the returned text. The last test checks how many leading
// bytes count as well-formed, which is the part that can be kept as it is.
TEST(TagTextDecoder, DecodesAndRepairs) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    // The UTF-8 form of U+FFFD, the replacement character.
    const std::string fffd = "\xEF\xBF\xBD";
    // A cut-off but so far valid sequence gives one replacement, as E2 82 does, while E0 80 AF
    // gives three because 80 may not follow E0. The surrogates D83D and DE00 combine to 0x10000 +
    // 0xF400 + 0x200 = 0x1F600. The UTF-32 LE mark begins with the UTF-16 LE mark, so the longer
    // one has to be recognised first. Some literals are split because an 'A' right after \xFE
    // would be read as part of the hex escape.
    const Case cases[] = {
        {"ASCII", "abc", "abc"},
        {"empty", "", ""},
        {"UTF-8 kept", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"UTF-8 mark dropped", "\xEF\xBB\xBFxy", "xy"},
        {"only a mark", "\xEF\xBB\xBF", ""},
        {"mark inside the text is kept", "x\xEF\xBB\xBF", "x\xEF\xBB\xBF"},
        {"NUL is a character", "a\0b"s, "a\0b"s},
        {"stray continuation", "a\x80z", "a" + fffd + "z"},
        {"bad lead bytes", "\xC0\xC1\xF5\xFF", fffd + fffd + fffd + fffd},
        {"overlong form", "\xE0\x80\xAF", fffd + fffd + fffd},
        {"surrogate in UTF-8", "\xED\xA0\x80", fffd + fffd + fffd},
        {"above U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"truncated sequence is one replacement", "a\xE2\x82", "a" + fffd},
        {"truncated then ASCII", "\xF0\x9F\x98z", fffd + "z"},
        {"UTF-16 LE",
         "\xFF\xFE"
         "A\0\xE9\0\xAC\x20"s,
         "A\xC3\xA9\xE2\x82\xAC"},
        {"UTF-16 BE", "\xFE\xFF\0A\0\xE9"s, "A\xC3\xA9"},
        {"UTF-16 surrogate pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
        {"UTF-16 lone surrogates",
         "\xFF\xFE\x00\xDE\x3D\xD8"
         "A\0"s,
         fffd + fffd + "A"},
        {"UTF-16 odd length",
         "\xFF\xFE"
         "A\0B"s,
         "A" + fffd},
        {"UTF-32 LE",
         "\xFF\xFE\0\0"
         "A\0\0\0\x00\xF6\x01\0"s,
         "A\xF0\x9F\x98\x80"},
        {"UTF-32 BE", "\0\0\xFE\xFF\0\0\0A"s, "A"},
        {"UTF-32 out of range", "\0\0\xFE\xFF\0\x11\0\0"s, fffd},
    };
    for (const Case& c : cases) {
        std::string storage;
        EXPECT_EQ(PW::TagTextDecoder::Decode(c.bytes, storage), c.text) << c.what;
    }
}

TEST(TagTextDecoder, CleanUtf8IsNotCopied) {
    const std::string bytes = "\xEF\xBB\xBFRoot\n{\n}\n";
    std::string storage;
    const std::string_view text = PW::TagTextDecoder::Decode(bytes, storage);
    // Comparing addresses proves that the view points into the input, just past the three bytes of
    // the mark.
    EXPECT_EQ(text.data(), bytes.data() + 3);
    EXPECT_TRUE(storage.empty());
}

TEST(TagTextDecoder, ValidPrefixStopsAtTheFirstBadByte) {
    // 16 ASCII bytes, 2 for the accented letter and 3 more make 21. In the next line C3 is
    // followed by 'x', which cannot continue it, so the prefix ends before C3 at 16.
    EXPECT_EQ(PW::TagTextDecoder::ValidUtf8Prefix("0123456789abcdef\xC3\xA9xyz"), 21u);
    EXPECT_EQ(PW::TagTextDecoder::ValidUtf8Prefix("0123456789abcdef\xC3xyz"), 16u);
    EXPECT_EQ(PW::TagTextDecoder::ValidUtf8Prefix("01234567\x80"), 8u);
}

} // namespace
