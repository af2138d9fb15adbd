// The picture download: decoded through the safe decoder, cached beside nothing but the cache
// folder, served from there on later launches, fetched again when the cached copy is unreadable.
#include <gtest/gtest.h>

#include <fstream>

#include "PromoTestKit.h"
#include "engine/render/ImageIo.h"
#include "engine/runtime/Log.h"
#include "promo/PWDownloadImage.h"
#include "support/CaseName.h"

namespace {

using PW::PWDownloadImage;

// An empty component that exists to run the routine DownLoad returns.
struct Host : engine::Behaviour<Host> {};

/// A PNG of `w` x `h` pixels, as bytes.
std::string pngBytes(const std::filesystem::path& scratch, int w, int h) {
    engine::Image image;
    image.resize(w, h);
    std::fill(image.pixels.begin(), image.pixels.end(), std::uint8_t{200});
    const std::filesystem::path file = scratch / "made.png";
    EXPECT_TRUE(engine::writePng(file.string(), image));
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The tests list the files below this same folder, so the helper's own file has to be gone
    // before a download is checked.
    std::filesystem::remove(file);
    return bytes;
}

class DownloadImageTest : public ::testing::Test {
protected:
    // Uses server, which is ready because it is declared before w; swapping the two members would
    // read it before it is built. The same order lets the world go first at the end, while the
    // server still exists.
    DownloadImageTest() : w(server.url("")) {
        server.text("/kite.png", promotest::sampleFile("paperkite.png"), 200, "image/png");
        host = w.h.world.createNode("Host")->addComponent<Host>();
        images = w.h.world.createNode("ImageDownloader")->addComponent<PWDownloadImage>();
    }
    /// One download to its end.
    bool download(const std::string& path, const std::string& fileName) {
        host->startCoroutine(images->DownLoad(server.url(path), fileName, true));
        // True says that the download ended, not that it succeeded; tests go on to ask IsSuccess
        // or IsFailed. It relies on IsWaiting being set as soon as the routine starts, or a second
        // call would return on the result of the one before.
        return w.runUntil([&] { return !images->IsWaiting(); });
    }
    std::filesystem::path cached(const std::string& fileName) const {
        return w.platform.cacheDir / (fileName + ".png");
    }

    test::LoopbackServer server;
    promotest::PromoWorld w;
    Host* host = nullptr;
    PWDownloadImage* images = nullptr;
};

TEST_F(DownloadImageTest, AFetchedPictureIsDecodedAndCachedInTheCacheFolder) {
    ASSERT_TRUE(download("/kite.png", "crosspromotion_paperkite"));
    ASSERT_TRUE(images->IsSuccess());
    ASSERT_TRUE(images->m_texture);
    EXPECT_EQ(images->m_texture->width(), 600);
    EXPECT_EQ(images->m_texture->height(), 300);
    EXPECT_FALSE(images->LastFromCache());
    EXPECT_EQ(server.hits("/kite.png"), 1);
    // Inside the folder, joined with a separator: nothing beside it.
    EXPECT_EQ(PWDownloadImage::CachePath("crosspromotion_paperkite"), cached("crosspromotion_paperkite"));
    EXPECT_TRUE(std::filesystem::exists(cached("crosspromotion_paperkite")));
    // Lists the whole scratch folder, so a leftover temporary file there would fail this too.
    EXPECT_EQ(promotest::filesBelow(w.scratch.path()),
              std::vector<std::string>{"cache/crosspromotion_paperkite.png"});
}

TEST_F(DownloadImageTest, ACachedPictureIsReadFromTheDeviceAndNotWrittenAgain) {
    ASSERT_TRUE(download("/kite.png", "crosspromotion_paperkite"));
    const auto first = images->m_texture;
    const auto written = std::filesystem::last_write_time(cached("crosspromotion_paperkite"));
    ASSERT_TRUE(download("/kite.png", "crosspromotion_paperkite"));
    EXPECT_TRUE(images->IsSuccess());
    EXPECT_TRUE(images->LastFromCache());
    EXPECT_EQ(server.hits("/kite.png"), 1) << "no second request";
    EXPECT_NE(images->m_texture, first) << "a new texture for every download";
    EXPECT_EQ(images->m_texture->width(), 600);
    EXPECT_EQ(std::filesystem::last_write_time(cached("crosspromotion_paperkite")), written)
        << "not written again";
    EXPECT_EQ(promotest::filesBelow(w.scratch.path()),
              std::vector<std::string>{"cache/crosspromotion_paperkite.png"});
}

TEST_F(DownloadImageTest, ACachedPictureThatNoLongerDecodesIsRemovedAndFetchedAgain) {
    // The world sets cacheDir without making the folder, and an ofstream does not create one.
    std::filesystem::create_directories(w.platform.cacheDir);
    // Starts with the PNG signature but holds no image after it, so looking at the first bytes is
    // not enough to notice. The temporary stream closes at the end of the statement, which hands
    // the bytes to the file before the download reads it.
    std::ofstream(cached("crosspromotion_paperkite"), std::ios::binary) << "\x89PNG\r\n\x1a\n but cut off";
    ASSERT_TRUE(download("/kite.png", "crosspromotion_paperkite"));
    EXPECT_TRUE(images->IsSuccess());
    EXPECT_FALSE(images->LastFromCache());
    EXPECT_EQ(server.hits("/kite.png"), 1);
    engine::Image again;
    EXPECT_TRUE(engine::loadImage(cached("crosspromotion_paperkite").string(), again)) << "replaced whole";
}

TEST_F(DownloadImageTest, APictureOverTheSizeCapIsAFailedDownloadAndIsNotCached) {
    // One pixel too wide and only 4 high: the body stays small, so it is the side length that gets
    // the picture refused.
    server.text("/wide.png", pngBytes(w.scratch.path(), PWDownloadImage::MAX_PICTURE_SIDE + 1, 4), 200,
                "image/png");
    ASSERT_TRUE(download("/wide.png", "crosspromotion_wide"));
    EXPECT_TRUE(images->IsFailed());
    EXPECT_FALSE(images->m_texture);
    // A picture that arrives but is refused counts as a failed attempt and is fetched again, until
    // the attempts are used up.
    EXPECT_EQ(server.hits("/wide.png"), PWDownloadImage::MAX_ATTEMPTS);
    EXPECT_TRUE(promotest::filesBelow(w.scratch.path()).empty());
}

TEST_F(DownloadImageTest, NotAPictureAndAnOversizeBodyFailWithNothingKept) {
    // The status is 200, so the transfer itself succeeds and the failure has to come from
    // decoding.
    server.text("/text.png", "<html>not found</html>", 200, "text/html");
    ASSERT_TRUE(download("/text.png", "crosspromotion_text"));
    EXPECT_TRUE(images->IsFailed());
    server.chunked("/huge.png", 64u * 1024u * 1024u);
    ASSERT_TRUE(download("/huge.png", "crosspromotion_huge"));
    EXPECT_TRUE(images->IsFailed());
    EXPECT_TRUE(promotest::filesBelow(w.scratch.path()).empty());
}

TEST_F(DownloadImageTest, AFailureKeepsThePreviousTexture) {
    ASSERT_TRUE(download("/kite.png", "crosspromotion_paperkite"));
    const auto kept = images->m_texture;
    server.text("/gone.png", "", 404, "text/plain");
    ASSERT_TRUE(download("/gone.png", "crosspromotion_gone"));
    EXPECT_TRUE(images->IsFailed());
    // m_texture can thus be older than the last download. Code that reads it has to check
    // IsSuccess first.
    EXPECT_EQ(images->m_texture, kept);
}

TEST_F(DownloadImageTest, WithoutACacheFolderPicturesAreFetchedEveryTimeAndNothingIsWritten) {
    w.platform.cacheDir.clear();
    w.install();
    ASSERT_TRUE(download("/kite.png", "crosspromotion_paperkite"));
    ASSERT_TRUE(download("/kite.png", "crosspromotion_paperkite"));
    EXPECT_TRUE(images->IsSuccess());
    EXPECT_EQ(server.hits("/kite.png"), 2);
    EXPECT_TRUE(promotest::filesBelow(w.scratch.path()).empty());
}

struct HostileName {
    const char* name;
    std::string fileName;
};

class HostileFileNames : public DownloadImageTest, public ::testing::WithParamInterface<HostileName> {};

TEST_P(HostileFileNames, AreRefusedWithoutARequestOrAFile) {
    ASSERT_TRUE(download("/kite.png", GetParam().fileName));
    EXPECT_TRUE(images->IsFailed());
    // The fixture serves a good picture at this address, so no hits means that the name was
    // refused before any request went out.
    EXPECT_EQ(server.hits("/kite.png"), 0);
    EXPECT_TRUE(PWDownloadImage::CachePath(GetParam().fileName).empty());
    EXPECT_TRUE(promotest::filesBelow(w.scratch.path()).empty());
    // This place and the next lie outside the scratch folder, where filesBelow does not look.
    EXPECT_FALSE(std::filesystem::exists(w.scratch.path().parent_path() / "escaped"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/brickloft_promo_abs.png"));
}

// The very long name has 15 + 300 = 315 characters, more than the 255 that common file systems
// allow for one name. gtest takes only letters, digits and underscores in a case name, so labels
// with spaces go through CaseName.
INSTANTIATE_TEST_SUITE_P(
    Names, HostileFileNames,
    ::testing::Values(HostileName{"parent steps", "../escaped/x"}, HostileName{"parent of cache", ".."},
                      HostileName{"an absolute name", "/tmp/brickloft_promo_abs"},
                      HostileName{"a sub folder", "sub/x"}, HostileName{"percent tricks", "%2e%2e%2fescaped"},
                      HostileName{"very long", "crosspromotion_" + std::string(300, 'x')},
                      HostileName{"empty", ""}),
    test::CaseName{});

} // namespace
