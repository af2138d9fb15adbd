// Downloads one picture into a texture as a waitable routine, keeping a copy in the picture cache
// so that later launches read it from the device instead of the network.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/UiTexture.h"

namespace engine {
class PictureDecode;
}

namespace PW {

/// One download at a time, like PWDownloadText. Pictures are PNG or JPEG of at most
/// MAX_PICTURE_SIDE pixels each way (told from the header), within the decoder's inflate budget;
/// anything else is a failed attempt. Cached and downloaded pictures are read and decoded off the
/// main thread (PictureDecode): the routine waits for them frame by frame.
/// The cache is one file per picture, "<fileName>.png" in the platform's cache folder; a cached
/// picture is always preferred, and one that no longer decodes is removed and fetched again.
class PWDownloadImage : public engine::Behaviour<PWDownloadImage> {
public:
    enum RESULT : std::int32_t { WAITTING = 0, SUCCESS = 1, FAILED = 2 };

    static constexpr int MAX_ATTEMPTS = 5;
    static constexpr int MAX_PICTURE_SIDE = 1024;

    RESULT m_result = WAITTING;
    int m_nDownloadCounter = 0;
    /// The picture of the last successful download: a new texture for each one, so a texture
    /// handed out earlier never changes.
    std::shared_ptr<engine::UiTexture> m_texture;

    /// Starts DownloadImg on this component and finishes when it has. `cache` changes nothing: the
    /// cache is always read and filled.
    engine::Routine DownLoad(std::string sURL, std::string fileName, bool cache);
    engine::Routine DownloadImg(std::string sURL, std::string fileName, bool cache);

    bool IsWaiting() const { return m_result == WAITTING; }
    bool IsSuccess() const { return m_result == SUCCESS; }
    bool IsFailed() const { return m_result == FAILED; }

    /// Where `fileName`'s picture is cached: the cache folder, a separator, the name and ".png".
    /// Empty when no cache folder is set or the name could reach outside it (see PromoName).
    static std::filesystem::path CachePath(const std::string& fileName);
    /// Whether the last success came from the cache rather than the web.
    bool LastFromCache() const { return m_lastFromCache; }

private:
    /// The decoded picture as a new texture; false when it failed.
    bool TakePicture(engine::PictureDecode& decode);
    static void SaveToCache(const std::filesystem::path& path, const std::string& url,
                            const std::vector<std::uint8_t>& bytes);
    void Finish(RESULT result);

    engine::WebRequest m_request;
    bool m_running = false;
    bool m_lastFromCache = false;
};

} // namespace PW
