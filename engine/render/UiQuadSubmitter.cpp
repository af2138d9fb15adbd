// UI quads to renderer quads: rotation about the centre, uv corners, texture uploads by version.
#include "engine/render/UiQuadSubmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTexture.h"

namespace engine {
namespace {
// Textures unused this many frames are freed (a closed page's labels, say).
constexpr std::uint64_t kEvictAfterFrames = 600;
// Textures the UI usually shows at once (atlases, labels, icons): the cache's room made up front.
constexpr std::size_t kTexturesRoom = 128;
// Parts of the retained list (one per canvas).
constexpr std::size_t kPartsRoom = 32;
} // namespace

UiQuadSubmitter::UiQuadSubmitter(Renderer& renderer) : m_renderer(renderer) {
    m_cache.reserve(kTexturesRoom);
    m_spareNodes.reserve(kTexturesRoom);
    // Nodes are made in a map of their own, keyed by slots of a local array, and kept detached.
    std::unordered_map<const UiTexture*, Entry> made;
    made.reserve(kTexturesRoom);
    const UiTexture* keys[kTexturesRoom] = {};
    // Each slot's address serves only as a distinct key, so the map makes kTexturesRoom separate
    // nodes. It is never dereferenced as a texture, and entryFor() replaces it before a node
    // enters the cache.
    for (std::size_t i = 0; i < kTexturesRoom; ++i)
        made.try_emplace(reinterpret_cast<const UiTexture*>(&keys[i]));
    while (!made.empty())
        m_spareNodes.push_back(made.extract(made.begin()));
    m_retainedParts.reserve(kPartsRoom);
}

UiQuadSubmitter::~UiQuadSubmitter() {
    // Only m_cache holds live textures: evictUnused() destroys an entry's texture before its node
    // becomes a spare. The renderer must outlive this object.
    for (auto& [texture, entry] : m_cache)
        m_renderer.destroyTexture(entry.id);
}

TextureId UiQuadSubmitter::textureFor(const UiTexture& t) {
    if (t.empty()) return {};
    // Keeping a pointer to the entry is sound because unordered_map elements stay in place when
    // the table rehashes; only removing the entry ends its life.
    Entry& e = &t == m_lastTexture ? *m_lastEntry : entryFor(t);
    m_lastTexture = &t;
    m_lastEntry = &e;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(t.pixels());
    // The cache is keyed by address, so the uid tells whether the entry still belongs to the
    // texture now there. A new uid needs a new GPU texture, while a new version alone refills the
    // existing one under the same id.
    if (!e.id || e.uid != t.uid()) {
        if (e.id) m_renderer.destroyTexture(e.id);
        e.id = m_renderer.createTexture(t.width(), t.height(), bytes, true);
        m_textureRemade = true;
        e.uid = t.uid();
        e.version = t.version();
    } else if (e.version != t.version()) {
        m_renderer.updateTexture(e.id, t.width(), t.height(), bytes);
        e.version = t.version();
    }
    e.lastUsed = m_frame;
    return e.id;
}

UiQuadSubmitter::Entry& UiQuadSubmitter::entryFor(const UiTexture& t) {
    if (const auto found = m_cache.find(&t); found != m_cache.end()) return found->second;
    if (m_spareNodes.empty()) return m_cache[&t];
    auto node = std::move(m_spareNodes.back());
    m_spareNodes.pop_back();
    node.key() = &t;
    // A node kept from an evicted entry still carries the destroyed id and old uid. Clearing it
    // makes textureFor() create a texture.
    node.mapped() = Entry{};
    return m_cache.insert(std::move(node)).position->second;
}

Quad2D UiQuadSubmitter::convert(const UiQuad& q) {
    Quad2D out;
    out.texture = q.texture ? textureFor(*q.texture) : TextureId{};
    const Vec2 c = q.rect.center();
    const Vec2 half = q.rect.size() * 0.5f;
    const Vec2 offsets[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    if (q.rotation == 0.0f) {
        for (int i = 0; i < 4; ++i)
            out.corners[i] = c + offsets[i];
    } else {
        const float cs = std::cos(q.rotation), sn = std::sin(q.rotation);
        for (int i = 0; i < 4; ++i) {
            const Vec2 o = offsets[i];
            // With y pointing down, a positive angle in radians turns clockwise on screen: at a
            // quarter turn the offset (1, 0) becomes (0, 1), from right of the centre to below it.
            out.corners[i] = c + Vec2(o.x * cs - o.y * sn, o.x * sn + o.y * cs);
        }
    }
    const UiRect& uv = q.uv;
    out.uvs[0] = {uv.x, uv.y};
    out.uvs[1] = {uv.x + uv.width, uv.y};
    out.uvs[2] = {uv.x + uv.width, uv.y + uv.height};
    out.uvs[3] = {uv.x, uv.y + uv.height};
    out.color = toRgba8(q.color);
    return out;
}

void UiQuadSubmitter::convertRetained(const UiDrawList& list, std::size_t count, bool reuse) {
    if (m_retained.capacity() < count) {
        // Twice the room: a page's worth more quads later does not allocate again.
        m_retainedFrom.reserve(2 * count);
        m_retained.reserve(2 * count);
        m_retainedEntries.reserve(2 * count);
        m_retainedTextures.reserve(2 * count);
    }
    // Taken before the resizes below, which would hide how many quads the last conversion left.
    // With 10 old quads and 14 new ones, kept is 10 and the last 4 are always converted.
    const std::size_t kept = reuse ? std::min(count, m_retainedFrom.size()) : 0;
    // The textures in use are counted again only when a quad took another one.
    bool texturesMoved = count != m_retainedFrom.size() || kept == 0;
    m_retainedFrom.resize(count);
    m_retained.resize(count);
    m_retainedEntries.resize(count);
    m_textureRemade = false;
    const auto& parts = list.parts();
    const auto convertRange = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const UiQuad& q = list[i];
            if (i < kept && m_retainedFrom[i] == q) continue;
            m_retainedFrom[i] = q;
            m_retained[i] = convert(q);
            // convert() has just passed a non-empty texture through textureFor(), so m_lastEntry
            // is this quad's entry. For a missing or empty texture it would still be an earlier
            // quad's.
            Entry* entry = q.texture && !q.texture->empty() ? m_lastEntry : nullptr;
            texturesMoved = texturesMoved || entry != m_retainedEntries[i];
            m_retainedEntries[i] = entry;
            ++m_quadsConverted;
        }
    };
    // Parts are trusted to cover the retained quads only when the last one ends exactly at count;
    // otherwise each quad is compared singly.
    if (parts.empty() || parts.back().end != count) {
        convertRange(0, count);
    } else {
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const UiDrawList::Part& part = parts[p];
            if (kept >= part.end && p < m_retainedParts.size() && m_retainedParts[p] == part) continue;
            convertRange(part.begin, part.end);
        }
    }
    m_retainedParts.assign(parts.begin(), parts.end());
    // A texture made again has a new id, which the kept conversions do not know.
    if (kept > 0 && m_textureRemade) {
        // Runs at most one level deep, since without reuse kept is 0. Returning here leaves the
        // conversion counted once, though quadsConverted() includes both passes.
        convertRetained(list, count, false);
        return;
    }
    // Each texture once, for the frames that only look at their pixels.
    ++m_conversions;
    const auto stamp = static_cast<std::uint64_t>(m_conversions);
    if (texturesMoved) {
        m_retainedTextures.clear();
        for (std::size_t i = 0; i < count; ++i)
            if (Entry* e = m_retainedEntries[i]; e && e->listed != stamp) {
                // The stamp is unique to this conversion and at least 1, so a fresh entry's 0
                // never matches. Three quads sharing a texture add it once.
                e->listed = stamp;
                m_retainedTextures.push_back({m_retainedFrom[i].texture, e});
            }
    }
    m_retainedList = &list;
    m_retainedVersion = list.retainedVersion();
}

bool UiQuadSubmitter::refreshRetainedTextures() {
    for (const Used& u : m_retainedTextures) {
        const UiTexture& t = *u.texture;
        Entry& e = *u.entry;
        // On false, submit() converts the whole retained part again, because its quads hold an id
        // that no longer fits the texture.
        if (e.uid != t.uid() || t.empty()) return false;
        if (e.version != t.version()) {
            m_renderer.updateTexture(e.id, t.width(), t.height(),
                                     reinterpret_cast<const std::uint8_t*>(t.pixels()));
            e.version = t.version();
        }
        // Retained quads skip textureFor() in steady frames, so without this their textures would
        // be evicted while still drawn.
        e.lastUsed = m_frame;
    }
    return true;
}

void UiQuadSubmitter::submit(const UiDrawList& list) {
    ++m_frame;
    m_lastTexture = nullptr;
    const std::size_t retained = list.retainedSize();
    const bool sameList = &list == m_retainedList;
    if (!sameList || list.retainedVersion() != m_retainedVersion || m_retained.size() != retained)
        convertRetained(list, retained, sameList);
    if (!refreshRetainedTextures()) convertRetained(list, retained, false);
    for (const Quad2D& q : m_retained)
        m_renderer.submitQuad(q);
    // The immediate-mode quads follow the retained ones in the list, so they are drawn over them.
    for (std::size_t i = retained; i < list.size(); ++i)
        m_renderer.submitQuad(convert(list[i]));
    // Checking every 60th frame means an unused texture goes 601 to 660 frames after its last use.
    if (m_frame % 60 == 0) evictUnused();
}

void UiQuadSubmitter::evictUnused() {
    // The remembered entry may be among those removed below.
    m_lastTexture = nullptr;
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (m_frame - it->second.lastUsed > kEvictAfterFrames) {
            m_renderer.destroyTexture(it->second.id);
            if (m_spareNodes.size() < kTexturesRoom) {
                // The successor is taken first, as `it` cannot be advanced once its node has left
                // the map.
                const auto next = std::next(it);
                m_spareNodes.push_back(m_cache.extract(it));
                it = next;
            } else {
                it = m_cache.erase(it);
            }
        } else {
            ++it;
        }
    }
}

} // namespace engine
