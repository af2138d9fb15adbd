// Decompression bombs for the picture tests: a PNG whose small file inflates to far more than its
// rows need, and a JPEG of more scans than any real picture has.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_support {

inline void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

/// One PNG chunk with its length and checksum.
inline void appendChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
                        std::size_t size) {
    appendBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    appendBigEndian(out,
                    static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(size + 4))));
}

/// A `side` x `side` RGBA PNG whose image data is `zeros` zero bytes, deflated at the best level:
/// a few hundred kilobytes that inflate to hundreds of megabytes (its rows need side * (4 side + 1)).
inline std::vector<std::uint8_t> pngBomb(std::uint32_t side, std::size_t zeros) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    appendBigEndian(header, side);
    appendBigEndian(header, side);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    appendChunk(png, "IHDR", header.data(), header.size());
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const std::vector<std::uint8_t> block(1 << 20, 0);
    std::vector<std::uint8_t> compressed;
    std::uint8_t out[1 << 16];
    for (std::size_t left = zeros; left > 0 || z.avail_in > 0;) {
        if (z.avail_in == 0) {
            const std::size_t n = std::min(left, block.size());
            z.next_in = const_cast<Bytef*>(block.data());
            z.avail_in = static_cast<uInt>(n);
            left -= n;
        }
        z.next_out = out;
        z.avail_out = sizeof out;
        deflate(&z, Z_NO_FLUSH);
        compressed.insert(compressed.end(), out, out + (sizeof out - z.avail_out));
    }
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = out;
        z.avail_out = sizeof out;
        rc = deflate(&z, Z_FINISH);
        compressed.insert(compressed.end(), out, out + (sizeof out - z.avail_out));
    }
    deflateEnd(&z);
    for (std::size_t at = 0; at < compressed.size(); at += 1 << 18)
        appendChunk(png, "IDAT", compressed.data() + at,
                    std::min<std::size_t>(1 << 18, compressed.size() - at));
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

/// The 4x4 sample JPEG with `scans` more (empty) scans before its end: a real picture has one, a
/// progressive one about ten; each scan makes the decoder go over the picture again.
inline std::vector<std::uint8_t> jpegScanBomb(int scans) {
    std::ifstream file(std::string(BRICKLOFT_SOURCE_DIR) + "/fuzz/seeds/image/gradient-4x4.jpg",
                       std::ios::binary);
    std::vector<std::uint8_t> jpeg{std::istreambuf_iterator<char>(file), {}};
    if (jpeg.size() < 2) return jpeg;
    jpeg.resize(jpeg.size() - 2); // the end-of-image marker, put back after the scans
    for (int i = 0; i < scans; ++i)
        jpeg.insert(jpeg.end(), {0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3f, 0x00});
    jpeg.insert(jpeg.end(), {0xff, 0xd9});
    return jpeg;
}

} // namespace test_support
