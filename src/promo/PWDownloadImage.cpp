// PWDownloadImage: cache first, then the web; pictures through the engine's PNG/JPEG decoder.
#include "promo/PWDownloadImage.h"

#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/net/WebRequests.h"
#include "engine/render/PictureDecode.h"
#include "engine/runtime/Log.h"
#include "promo/PromoName.h"
#include "services/ServicesPlatform.h"

namespace PW {

// An empty path means no caching: DownloadImg then skips both the lookup and the save, but can
// still fetch from the web.
std::filesystem::path PWDownloadImage::CachePath(const std::string& fileName) {
    const std::filesystem::path& dir = ServicesPlatform::Current().promotion.cacheDir;
    if (dir.empty() || !PromoName::IsSafe(fileName)) return {};
    return dir / (fileName + ".png");
}

// Runs DownloadImg as a separate coroutine and waits until Finish clears m_running. The result,
// the counter and the request are members, so one download must end before the next begins.
engine::Routine PWDownloadImage::DownLoad(std::string sURL, std::string fileName, bool) {
    engine::Log::info(sURL);
    m_nDownloadCounter = 0;
    m_result = WAITTING;
    // Set before the wait below is built, so a false left by the previous download cannot end it
    // at once.
    m_running = true;
    startCoroutine(DownloadImg(std::move(sURL), std::move(fileName), false));
    // The wait may outlive this component. The reference then turns empty and ends it, and the
    // caller must look the downloader up again before reading a result.
    const engine::Ref<PWDownloadImage> self(this);
    engine::WaitUntil finished = engine::until([self] { return !self || !self->m_running; });
    co_await finished;
}

engine::Routine PWDownloadImage::DownloadImg(std::string sURL, std::string fileName, bool) {
    m_running = true;
    if (!PromoName::IsSafe(fileName)) {
        // A name that could leave the cache folder is refused outright: no attempt would change it.
        engine::Log::warning("PWDownloadImage: refusing the file name '" + fileName + "'");
        Finish(FAILED);
        co_return;
    }
    const CrossPromotionPlatform& platform = ServicesPlatform::Current().promotion;
    // Each pass tries one source: the cached file if there is one, otherwise the web. An
    // unreadable cached file is removed and uses up a pass, and the next pass then goes to the
    // web.
    for (;;) {
        const std::filesystem::path path = CachePath(fileName);
        std::error_code ec;
        if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
            engine::Log::info("TRYING FROM CACHE " + sURL + "  file " + "file://" + path.string());
            // The cached file is held to the same byte and side limits as a fresh download.
            const std::shared_ptr<engine::PictureDecode> decode = engine::PictureDecode::StartFromFile(
                path, platform.pictureRequest.maxBytes, MAX_PICTURE_SIDE);
            // The condition holds its own share of the decode, which keeps it alive while it is
            // polled.
            engine::WaitUntil decoded = engine::until([decode] { return decode->done(); });
            co_await decoded;
            if (TakePicture(*decode)) {
                m_lastFromCache = true;
                Finish(SUCCESS);
                co_return;
            }
            // Kept, it would fail every attempt of every launch and hide its app for good.
            engine::Log::warning("PWDownloadImage: removing the unreadable cached picture " + path.string());
            std::filesystem::remove(path, ec);
        } else if (platform.web) {
            engine::WebRequestOptions options = platform.pictureRequest;
            // The options are a copy, so the address and the file ban apply to this request only.
            options.url = sURL;
            options.allowFile = false;
            m_request = platform.web->get(options);
            co_await m_request;
            if (m_request.response().ok()) {
                // Decoded off the frame: a picture that inflates past its budget is refused there,
                // and neither cached nor shown.
                const std::shared_ptr<engine::PictureDecode> decode =
                    engine::PictureDecode::Start(m_request.response().bytes, MAX_PICTURE_SIDE);
                engine::WaitUntil decoded = engine::until([decode] { return decode->done(); });
                co_await decoded;
                if (TakePicture(*decode)) {
                    // Only bytes that decoded are stored, and they are stored as received. The
                    // request is cleared afterwards because the save still reads its response.
                    if (!path.empty()) SaveToCache(path, sURL, m_request.response().bytes);
                    m_request = {};
                    m_lastFromCache = false;
                    Finish(SUCCESS);
                    co_return;
                }
            }
            m_request = {};
        } else {
            break; // neither a cached copy nor a way to fetch one
        }
        // The counter starts at 0, so at most MAX_ATTEMPTS passes run: with 5, the counter goes
        // from 0 to 4 and the fifth failure leaves the loop.
        if (m_nDownloadCounter >= MAX_ATTEMPTS - 1) break;
        ++m_nDownloadCounter;
    }
    Finish(FAILED);
}

// Makes a new texture each time instead of refilling the old one, because apps already added share
// the earlier ones. When the decode failed, m_texture keeps its previous picture.
bool PWDownloadImage::TakePicture(engine::PictureDecode& decode) {
    if (!decode.ok()) return false;
    const engine::Image& image = decode.image();
    auto texture = std::make_shared<engine::UiTexture>();
    texture->resize(image.width, image.height);
    std::memcpy(texture->pixels(), image.pixels.data(), image.pixels.size());
    texture->markChanged();
    m_texture = std::move(texture);
    return true;
}

void PWDownloadImage::SaveToCache(const std::filesystem::path& path, const std::string& url,
                                  const std::vector<std::uint8_t>& bytes) {
    engine::Log::info("SAVING DOWNLOAD  " + url + " to " + path.string());
    std::error_code ec;
    // An error here is not checked separately: without the folder the write below fails and is
    // reported.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside it and moved into place, so a cut-off write never looks like a cached picture.
    std::filesystem::path part = path;
    part += ".part";
    {
        // The inner block closes the stream before the rename, so the file is complete when it
        // takes its final name.
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            engine::Log::warning("PWDownloadImage: cannot write " + part.string());
            file.close();
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::filesystem::rename(part, path, ec);
    // A failed store costs only the cached copy. The picture is already in m_texture, and the
    // download still ends in success.
    if (ec) {
        engine::Log::warning("PWDownloadImage: cannot store " + path.string() + ": " + ec.message());
        std::filesystem::remove(part, ec);
        return;
    }
    engine::Log::info("SAVING DONE  " + url + " to " + path.string());
}

void PWDownloadImage::Finish(RESULT result) {
    // The result is set before m_running is cleared, since clearing it is what releases the wait
    // in DownLoad.
    m_result = result;
    m_running = false;
}

} // namespace PW
