// The text still to be read by the tag parser: a cursor over text that someone else keeps alive.
#pragma once

#include <cstddef>
#include <string_view>

namespace PW {

/// Reading "removes" text from the front by moving a cursor, so a whole parse stays linear in the
/// size of the text. The viewed text must outlive the buffer and every view it hands out.
class TagTextBuffer {
public:
    TagTextBuffer() = default;
    explicit TagTextBuffer(std::string_view text) : m_text(text) {}

    /// What is still to be read.
    std::string_view Rest() const { return m_text.substr(m_pos); }
    bool Empty() const { return m_pos >= m_text.size(); }
    std::size_t Size() const { return m_text.size() - m_pos; }

    /// Drops `count` characters (at most what is left) from the front.
    void Consume(std::size_t count) { m_pos += count < Size() ? count : Size(); }

    /// Where reading stands, counted from the start of the whole text; for PutBack.
    std::size_t Position() const { return m_pos; }
    /// Puts back everything read since `position` (an earlier Position()).
    void PutBack(std::size_t position) {
        if (position < m_pos) m_pos = position;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace PW
