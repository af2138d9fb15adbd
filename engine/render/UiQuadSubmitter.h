// Hands the UI's draw list to a renderer, uploading the UI's CPU textures as they appear or change.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/render/Renderer.h"

namespace engine {

class UiDrawList;
class UiTexture;

class UiQuadSubmitter {
public:
    explicit UiQuadSubmitter(Renderer& renderer) : m_renderer(renderer) {}
    ~UiQuadSubmitter();
    UiQuadSubmitter(const UiQuadSubmitter&) = delete;
    UiQuadSubmitter& operator=(const UiQuadSubmitter&) = delete;

    /// Submits every quad in order. GPU copies not used for a while are freed.
    void submit(const UiDrawList& list);
    std::size_t cachedTextures() const { return m_cache.size(); }

private:
    struct Entry {
        TextureId id;
        std::uint64_t uid = 0;
        std::uint32_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    TextureId textureFor(const UiTexture& texture);
    void evictUnused();

    Renderer& m_renderer;
    std::unordered_map<const UiTexture*, Entry> m_cache;
    std::uint64_t m_frame = 0;
};

} // namespace engine
