// Hands the UI's draw list to a renderer, uploading the UI's CPU textures as they appear or change.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class UiTexture;

/// The list's retained part (its canvases' quads) is converted once and submitted again as it is
/// while the list says it is unchanged (UiDrawList::retainedVersion); only the textures it uses
/// are looked at then, for new pixels. When it did change, only the quads that differ from the
/// ones at the same place last time are converted again, and a part of the list that kept its
/// place and version (a canvas that did not change) is not even looked at. The immediate-mode part is
/// converted every frame.
class UiQuadSubmitter {
public:
    explicit UiQuadSubmitter(Renderer& renderer);
    ~UiQuadSubmitter();
    UiQuadSubmitter(const UiQuadSubmitter&) = delete;
    UiQuadSubmitter& operator=(const UiQuadSubmitter&) = delete;

    /// Submits every quad in order. GPU copies not used for a while are freed.
    void submit(const UiDrawList& list);
    std::size_t cachedTextures() const { return m_cache.size(); }
    /// How often the retained part was converted (tests check that a steady frame does not).
    int retainedConversions() const { return m_conversions; }
    /// How many retained quads were converted in all (a changed quad, not its unchanged neighbours).
    std::uint64_t quadsConverted() const { return m_quadsConverted; }

private:
    struct Entry {
        TextureId id;
        std::uint64_t uid = 0;
        std::uint32_t version = 0;
        std::uint64_t lastUsed = 0;
        std::uint64_t listed = 0; ///< the conversion that last counted it among the retained textures
    };
    struct Used {
        const UiTexture* texture;
        Entry* entry;
    };
    TextureId textureFor(const UiTexture& texture);
    Quad2D convert(const UiQuad& q);
    /// `reuse`: quads equal to those converted last time at the same place keep their conversion.
    void convertRetained(const UiDrawList& list, std::size_t count, bool reuse);
    /// Uploads new pixels of the retained part's textures; false when one needs a new GPU texture.
    bool refreshRetainedTextures();
    void evictUnused();
    /// The cache entry of `texture`, made from a spare node while there is one.
    Entry& entryFor(const UiTexture& texture);

    Renderer& m_renderer;
    std::unordered_map<const UiTexture*, Entry> m_cache;
    /// Cache nodes made up front and kept from evicted entries: a texture first seen in play
    /// (a label on a page just opened) takes one instead of allocating.
    std::vector<std::unordered_map<const UiTexture*, Entry>::node_type> m_spareNodes;
    std::uint64_t m_frame = 0;

    const UiDrawList* m_retainedList = nullptr;
    std::uint64_t m_retainedVersion = 0;
    std::vector<UiQuad> m_retainedFrom; ///< the quads m_retained was converted from
    std::vector<Quad2D> m_retained;
    std::vector<Entry*> m_retainedEntries; ///< each retained quad's texture entry (nullptr: none)
    std::vector<Used> m_retainedTextures;
    std::vector<UiDrawList::Part> m_retainedParts; ///< the list's parts when last converted
    int m_conversions = 0;
    std::uint64_t m_quadsConverted = 0;
    bool m_textureRemade = false; ///< a GPU texture was made or remade since this was cleared
    // The last texture looked up: neighbouring quads (a nine-slice) share one.
    const UiTexture* m_lastTexture = nullptr;
    Entry* m_lastEntry = nullptr;
};

} // namespace engine
