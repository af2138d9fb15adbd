// What the UI asks the renderer to draw this frame: textured quads in submission order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Types.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTexture.h"

namespace engine {

/// One textured, tinted rectangle on the screen.
struct UiQuad {
    const UiTexture* texture = nullptr; ///< nullptr: plain white (the colour alone)
    UiRect rect;                        ///< screen pixels, origin at the top left, y down (before rotation)
    UiRect uv{0, 0, 1, 1};              ///< texture coordinates of rect's top-left corner and extent;
                                        ///< (0, 0) is the texture's top-left; a negative width mirrors
    Rgba color{1};                      ///< straight (not premultiplied) alpha; multiplies the texel
    float rotation = 0;                 ///< radians, clockwise on the screen, about rect's centre

    bool operator==(const UiQuad&) const = default;
};

/// Draw in order, later quads over earlier ones, with ordinary alpha blending
/// (src * a + dst * (1 - a)), no depth test, nearest or linear sampling as the renderer likes.
/// The list keeps its capacity between frames, so a steady frame allocates nothing.
///
/// The quads before the immediate-mode pass (the canvases') are retained: a frame in which no
/// canvas changed keeps them (keepRetained) and adds only its own immediate-mode quads.
/// retainedVersion() changes whenever they change, so a consumer may keep what it made of them.
/// Versions are unique among all lists. A list put together from others (appendPart) says where
/// each part lies and which version it had, so a consumer can tell the parts that stayed.
class UiDrawList {
public:
    /// A run of retained quads copied from another list, and that list's version then.
    struct Part {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::uint64_t version = 0;
        bool operator==(const Part&) const = default;
    };

    void clear() {
        m_quads.clear();
        m_parts.clear();
        m_guiStart = 0;
        m_inGui = false;
        changed();
    }
    /// Drops what followed the retained quads, which stay as they are.
    void keepRetained() {
        m_quads.resize(retainedSize());
        m_guiStart = 0;
        m_inGui = false;
    }
    void add(const UiQuad& quad) {
        m_quads.push_back(quad);
        if (!m_inGui) changed();
    }
    void append(const UiDrawList& other) {
        if (other.empty()) return;
        m_quads.insert(m_quads.end(), other.m_quads.begin(), other.m_quads.end());
        if (!m_inGui) changed();
    }
    /// Appends `other`'s retained quads as a part of this list's retained quads.
    void appendPart(const UiDrawList& other) {
        const std::size_t begin = m_quads.size();
        m_quads.insert(m_quads.end(), other.m_quads.begin(),
                       other.m_quads.begin() + static_cast<std::ptrdiff_t>(other.retainedSize()));
        m_parts.push_back({begin, m_quads.size(), other.m_retainedVersion});
        changed();
    }
    /// The parts the retained quads were put together from (empty: not put together so).
    const std::vector<Part>& parts() const { return m_parts; }
    void reserve(std::size_t n) { m_quads.reserve(n); }
    /// Room for `n` parts (one per canvas put together into this list).
    void reserveParts(std::size_t n) { m_parts.reserve(n); }
    std::size_t capacity() const { return m_quads.capacity(); }
    const std::vector<UiQuad>& quads() const { return m_quads; }
    std::size_t size() const { return m_quads.size(); }
    bool empty() const { return m_quads.empty(); }
    const UiQuad& operator[](std::size_t i) const { return m_quads[i]; }
    /// Index of the first quad of the immediate-mode pass (the canvases come before it).
    std::size_t guiStart() const { return m_guiStart; }
    void markGuiStart() {
        m_guiStart = m_quads.size();
        m_inGui = true;
    }
    /// The retained quads: those before guiStart(), or all of them while it is not marked.
    std::size_t retainedSize() const { return m_inGui ? m_guiStart : m_quads.size(); }
    std::uint64_t retainedVersion() const { return m_retainedVersion; }

private:
    void changed() { m_retainedVersion = nextVersion(); }
    static std::uint64_t nextVersion() {
        static std::uint64_t counter = 0; // the UI lives on the main thread
        return ++counter;
    }

    std::vector<UiQuad> m_quads;
    std::vector<Part> m_parts;
    std::size_t m_guiStart = 0;
    bool m_inGui = false;
    std::uint64_t m_retainedVersion = 0;
};

} // namespace engine
