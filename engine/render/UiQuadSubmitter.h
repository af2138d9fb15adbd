// Hands the UI's draw list to a renderer, uploading the UI's CPU textures as they appear or change.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class UiDrawList;
struct UiQuad;
class UiTexture;

/// The list's retained part (its canvases' quads) is converted once and submitted again as it is
/// while the list says it is unchanged (UiDrawList::retainedVersion); only the textures it uses
/// are looked at then, for new pixels. The immediate-mode part is converted every frame.
class UiQuadSubmitter {
public:
    explicit UiQuadSubmitter(Renderer& renderer) : m_renderer(renderer) {}
    ~UiQuadSubmitter();
    UiQuadSubmitter(const UiQuadSubmitter&) = delete;
    UiQuadSubmitter& operator=(const UiQuadSubmitter&) = delete;

    /// Submits every quad in order. GPU copies not used for a while are freed.
    void submit(const UiDrawList& list);
    std::size_t cachedTextures() const { return m_cache.size(); }
    /// How often the retained part was converted (tests check that a steady frame does not).
    int retainedConversions() const { return m_conversions; }

private:
    struct Entry {
        TextureId id;
        std::uint64_t uid = 0;
        std::uint32_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    struct Used {
        const UiTexture* texture;
        Entry* entry;
    };
    TextureId textureFor(const UiTexture& texture);
    Quad2D convert(const UiQuad& q);
    void convertRetained(const UiDrawList& list, std::size_t count);
    /// Uploads new pixels of the retained part's textures; false when one needs a new GPU texture.
    bool refreshRetainedTextures();
    void evictUnused();

    Renderer& m_renderer;
    std::unordered_map<const UiTexture*, Entry> m_cache;
    std::uint64_t m_frame = 0;

    const UiDrawList* m_retainedList = nullptr;
    std::uint64_t m_retainedVersion = 0;
    std::vector<Quad2D> m_retained;
    std::vector<Used> m_retainedTextures;
    int m_conversions = 0;
    // The last texture looked up: neighbouring quads (a nine-slice) share one.
    const UiTexture* m_lastTexture = nullptr;
    Entry* m_lastEntry = nullptr;
};

} // namespace engine
