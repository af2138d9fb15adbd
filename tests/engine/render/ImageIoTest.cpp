// PNG writing and picture decoding round trips; garbage is refused.
#include "engine/render/ImageIo.h"
#include "engine/runtime/Log.h"

#include <gtest/gtest.h>

#include "support/PictureBombs.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Round trips check that pixels survive being written as PNG and read again, by path and from
// memory, while the refusal tests feed the decoder damaged, foreign or oversized input and expect
// false. Files go into one temp directory, created on demand, so repeated calls do no harm.
// Several tests pass one image through successive calls, which also shows whether a refusal leaves
// pixels behind. Where the reason for a refusal matters, a log capture opened before the calls is
// searched for the warning.
std::filesystem::path tempDir() {
    auto dir = std::filesystem::path(::testing::TempDir()) / "brickloft_image_io";
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(ImageIo, PngRoundTripKeepsEveryPixelAndRowOrder) {
    Image image;
    image.resize(3, 2);
    // Six pixels of four bytes give the values 0 to 230, all different and below 256, so a swapped
    // row, column or channel breaks the comparison.
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<std::uint8_t>(i * 10);
    const std::string path = (tempDir() / "round.png").string();
    ASSERT_TRUE(writePng(path, image));

    Image loaded;
    ASSERT_TRUE(loadImage(path, loaded));
    EXPECT_EQ(loaded.width, 3);
    EXPECT_EQ(loaded.height, 2);
    EXPECT_EQ(loaded.pixels, image.pixels);

    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    Image decoded;
    ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), decoded));
    EXPECT_EQ(decoded.pixels, image.pixels);
}

TEST(ImageIo, RefusesWhatIsNotAPicture) {
    LogCapture log;
    Image out;
    // Starts with pixels in it, so the empty check after the failed load proves that the load
    // cleared them.
    out.resize(2, 2);
    EXPECT_FALSE(loadImage((tempDir() / "missing.png").string(), out));
    EXPECT_TRUE(out.empty());
    // The first four bytes match the PNG signature and the fifth does not, so looking at the
    // opening letters alone would let this through.
    const std::uint8_t garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5};
    EXPECT_FALSE(decodeImage(garbage, sizeof garbage, out));
    EXPECT_FALSE(decodeImage(nullptr, 0, out));
    EXPECT_FALSE(writePng((tempDir() / "empty.png").string(), Image{}));
    // A picture that can be written, so the absent folder is the one reason left for failure.
    Image onePixel;
    onePixel.resize(1, 1);
    EXPECT_FALSE(writePng((tempDir() / "no-such-dir" / "x.png").string(), onePixel));
}

TEST(ImageIo, OnlyPngAndJpegAreDecoded) {
    LogCapture log;
    Image out;
    // A netpbm header whose decoder is not hardened (it once read out of bounds on this input).
    const std::string pnm = "P5555\v888\v8888GI8F89a8\x98"
                            "821=";
    EXPECT_FALSE(decodeImage(reinterpret_cast<const std::uint8_t*>(pnm.data()), pnm.size(), out));
    const std::uint8_t bmp[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0,
                                0,   0,   40, 0, 0, 0, 1, 0, 0, 0, 1,  0};
    EXPECT_FALSE(decodeImage(bmp, sizeof bmp, out));
    EXPECT_TRUE(out.empty());

    std::ifstream file(std::string(BRICKLOFT_SOURCE_DIR) + "/fuzz/seeds/image/gradient-4x4.jpg",
                       std::ios::binary);
    const std::vector<std::uint8_t> jpeg{std::istreambuf_iterator<char>(file), {}};
    // A missing seed file reads as zero bytes; stopping here tells that apart from a decoder
    // failure.
    ASSERT_FALSE(jpeg.empty());
    ASSERT_TRUE(decodeImage(jpeg.data(), jpeg.size(), out));
    EXPECT_EQ(out.width, 4);
    EXPECT_EQ(out.height, 4);
    // JPEG carries no alpha, so the decoder has to fill in the fourth byte of a pixel itself.
    EXPECT_EQ(out.pixels[3], 255) << "opaque";
}

/// A PNG signature and header chunk claiming the given size; no pixel data follows.
std::vector<std::uint8_t> pngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                       0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG stores sizes with the high byte first: 4097 becomes 0, 0, 16, 1.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0}); // 8-bit RGBA, then a (wrong) checksum
    return bytes;
}

TEST(ImageIo, RefusesPicturesClaimingMoreThanTheSideLimit) {
    LogCapture log;
    Image out;
    const auto wide = pngHeaderClaiming(kMaxDecodedSide + 1, 16);
    EXPECT_FALSE(decodeImage(wide.data(), wide.size(), out));
    // Four bytes for each of 10,000,000,000 pixels do not fit in 32 bits, so a size check using
    // 32-bit products could wrap round.
    const auto huge = pngHeaderClaiming(100000, 100000);
    EXPECT_FALSE(decodeImage(huge.data(), huge.size(), out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log.contains("decodeImage: refusing a 4097x16 picture", LogLevel::Warning));

    Image edge;
    edge.resize(kMaxDecodedSide, 1);
    const std::string path = (tempDir() / "edge.png").string();
    ASSERT_TRUE(writePng(path, edge));
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    EXPECT_TRUE(decodeImage(bytes.data(), bytes.size(), out)) << "the limit itself is allowed";
    EXPECT_EQ(out.width, kMaxDecodedSide);
}

TEST(ImageIo, DecompressionBombsAreRefusedWithinTheirBudget) {
    LogCapture log;
    Image out;
    // 1024 x 1024 RGBA rows take 4 MiB; 256 MiB of zeros squeeze into a quarter of a megabyte.
    const std::vector<std::uint8_t> bomb = test_support::pngBomb(1024, 256u << 20);
    ASSERT_LT(bomb.size(), 2u << 20) << "within the promotion's picture size";
    EXPECT_FALSE(decodeImage(bomb.data(), bomb.size(), out, 1024));
    EXPECT_TRUE(out.empty());
    // The budget is a multiple of the unpacked rows, each with one filter byte: 1024 x (1 + 4096)
    // = 4,195,328 bytes, times kInflateBudget.
    EXPECT_TRUE(log.contains("decodeImage: refusing a picture whose data inflates past " +
                                 std::to_string(kInflateBudget * 1024 * (1 + 1024 * 4)) + " bytes",
                             LogLevel::Warning));
    // Its rows' worth of data (every row filtered 0, all black) is a picture.
    const std::vector<std::uint8_t> fair = test_support::pngBomb(64, 64 * (64 * 4 + 1));
    // 64 rows of 257 bytes, 16,448 in all, are exactly what this picture needs.
    ASSERT_TRUE(decodeImage(fair.data(), fair.size(), out));
    EXPECT_EQ(out.width, 64);

    const std::vector<std::uint8_t> scans = test_support::jpegScanBomb(kMaxJpegScans + 1);
    EXPECT_FALSE(decodeImage(scans.data(), scans.size(), out));
    EXPECT_TRUE(log.contains("decodeImage: refusing a JPEG of more than 100 scans", LogLevel::Warning));
    // The control case: with a count of zero the same helper's output decodes, so the refusal
    // above comes from the number of scans.
    const std::vector<std::uint8_t> plain = test_support::jpegScanBomb(0);
    EXPECT_TRUE(decodeImage(plain.data(), plain.size(), out));
}

} // namespace
} // namespace engine
