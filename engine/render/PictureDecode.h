// A picture from outside decoded off the main thread: the frame goes on while it is read and
// decoded, and a refused one (a bomb, not a picture) costs the frame nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

/// Started on the main thread, looked at there with done(); the work runs on a thread of its own
/// (in the browser, which has none, at once). Letting go of it early is safe: the thread keeps the
/// shared state alive until it ends.
class PictureDecode {
public:
    /// Decodes `bytes` (decodeImage, with its side limit and inflate budget).
    static std::shared_ptr<PictureDecode> Start(std::vector<std::uint8_t> bytes, int maxSide);
    /// Reads the regular file at `path` (at most `maxBytes`), then decodes it.
    static std::shared_ptr<PictureDecode> StartFromFile(std::filesystem::path path, std::size_t maxBytes,
                                                        int maxSide);

    bool done() const { return m_done.load(std::memory_order_acquire); }
    /// Once done: whether a picture came out.
    bool ok() const { return done() && !m_image.empty(); }
    /// Once done: the picture (empty when it failed).
    Image& image() { return m_image; }

private:
    void run(std::vector<std::uint8_t> bytes, const std::filesystem::path& path, std::size_t maxBytes,
             int maxSide);
    static std::shared_ptr<PictureDecode> launch(std::vector<std::uint8_t> bytes, std::filesystem::path path,
                                                 std::size_t maxBytes, int maxSide);

    Image m_image;
    std::atomic<bool> m_done{false};
};

} // namespace engine
