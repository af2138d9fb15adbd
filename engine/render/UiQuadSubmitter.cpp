// UI quads to renderer quads: rotation about the centre, uv corners, texture uploads by version.
#include "engine/render/UiQuadSubmitter.h"

#include <cmath>

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTexture.h"

namespace engine {
namespace {
// Textures unused this many frames are freed (a closed page's labels, say).
constexpr std::uint64_t kEvictAfterFrames = 600;
} // namespace

UiQuadSubmitter::~UiQuadSubmitter() {
    for (auto& [texture, entry] : m_cache)
        m_renderer.destroyTexture(entry.id);
}

TextureId UiQuadSubmitter::textureFor(const UiTexture& t) {
    if (t.empty()) return {};
    Entry& e = m_cache[&t];
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(t.pixels());
    if (!e.id || e.uid != t.uid()) {
        if (e.id) m_renderer.destroyTexture(e.id);
        e.id = m_renderer.createTexture(t.width(), t.height(), bytes, true);
        e.uid = t.uid();
        e.version = t.version();
    } else if (e.version != t.version()) {
        m_renderer.updateTexture(e.id, t.width(), t.height(), bytes);
        e.version = t.version();
    }
    e.lastUsed = m_frame;
    return e.id;
}

void UiQuadSubmitter::submit(const UiDrawList& list) {
    ++m_frame;
    for (const UiQuad& q : list.quads()) {
        Quad2D out;
        out.texture = q.texture ? textureFor(*q.texture) : TextureId{};
        const Vec2 c = q.rect.center();
        const Vec2 half = q.rect.size() * 0.5f;
        const Vec2 offsets[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
        const float cs = std::cos(q.rotation), sn = std::sin(q.rotation);
        for (int i = 0; i < 4; ++i) {
            const Vec2 o = offsets[i];
            out.corners[i] = q.rotation == 0.0f ? c + o : c + Vec2(o.x * cs - o.y * sn, o.x * sn + o.y * cs);
        }
        const UiRect& uv = q.uv;
        out.uvs[0] = {uv.x, uv.y};
        out.uvs[1] = {uv.x + uv.width, uv.y};
        out.uvs[2] = {uv.x + uv.width, uv.y + uv.height};
        out.uvs[3] = {uv.x, uv.y + uv.height};
        out.color = toRgba8(q.color);
        m_renderer.submitQuad(out);
    }
    if (m_frame % 60 == 0) evictUnused();
}

void UiQuadSubmitter::evictUnused() {
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (m_frame - it->second.lastUsed > kEvictAfterFrames) {
            m_renderer.destroyTexture(it->second.id);
            it = m_cache.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
