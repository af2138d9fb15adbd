// ReplayWriter: buffered lines to the replay file, flushed at the caller's pace.
#include "engine/replay/ReplayWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

// Sends all text through one write(), which feeds a file, a capped memory copy, or both. The order
// is begin, then records and answers, then finish; after that write() drops everything. A file
// error doesn't stop the session: it sets m_failed, which stays set and shows up only in what
// finish returns.
std::unique_ptr<ReplayWriter> ReplayWriter::open(const std::filesystem::path& file, std::string& error) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<ReplayWriter>(new ReplayWriter(f, file));
}

namespace {
/// Room kept from the start: a session's lines rarely need more, so steady frames do not grow it.
constexpr std::size_t kMemoryStart = 64 * 1024;
} // namespace

std::unique_ptr<ReplayWriter> ReplayWriter::inMemory(std::size_t capBytes) {
    auto writer = std::unique_ptr<ReplayWriter>(new ReplayWriter(nullptr, {}));
    writer->keepInMemory(capBytes);
    return writer;
}

void ReplayWriter::keepInMemory(std::size_t capBytes) {
    m_keepsMemory = true;
    m_memoryCap = capBytes;
    m_memory.reserve(std::min(capBytes, kMemoryStart));
}

ReplayWriter::~ReplayWriter() {
    // Reached with an open file only when finish was not called; the file then has no end line.
    if (m_file) std::fclose(m_file);
}

void ReplayWriter::write(const char* data, std::size_t size) {
    if (m_finished || size == 0) return;
    if (m_keepsMemory && !m_memoryFull) {
        // With a cap of 100 and 90 bytes held, 10 more fit and 11 discard the whole copy.
        // m_memoryFull is not reset, since a copy with a gap could not make a complete replay.
        if (m_memory.size() + size > m_memoryCap) {
            // A session too long to keep: no snapshot from here on, and the memory goes back.
            m_memoryFull = true;
            // Swapping with an empty temporary releases the buffer, where clear() would usually
            // keep its capacity.
            std::string().swap(m_memory);
        } else {
            m_memory.append(data, size);
        }
    }
    if (m_file && std::fwrite(data, 1, size, m_file) != size) m_failed = true;
}

std::optional<std::string> ReplayWriter::snapshot(std::uint64_t frames, std::uint64_t digest,
                                                  const PreferenceEntries& finalPrefs) const {
    if (!m_keepsMemory || m_memoryFull) return std::nullopt;
    const std::string end = ReplayFile::endText(frames, digest, finalPrefs);
    // The end text counts towards the cap too, so this can give nothing while the copy itself is
    // still kept and growing.
    if (m_memory.size() + end.size() > m_memoryCap) return std::nullopt;
    return m_memory + end;
}

void ReplayWriter::begin(const ReplayFile& header) {
    const std::string text = ReplayFile::headerText(header);
    write(text.data(), text.size());
    flush();
}

void ReplayWriter::record(const ReplayRecord& record) {
    char line[ReplayFile::kMaxLineBytes];
    // A record that does not fit has length 0, which write() ignores.
    write(line, ReplayFile::formatRecord(record, line, sizeof line));
}

void ReplayWriter::answer(const ReplayAnswer& answer) {
    const std::string text = ReplayFile::answerText(answer);
    write(text.data(), text.size());
}

void ReplayWriter::flush() {
    if (m_file && std::fflush(m_file) != 0) m_failed = true;
}

bool ReplayWriter::finish(std::uint64_t frames, std::uint64_t digest, const PreferenceEntries& finalPrefs) {
    if (m_finished) return false;
    const std::string text = ReplayFile::endText(frames, digest, finalPrefs);
    write(text.data(), text.size());
    // Set only after the end text is written, because write() refuses everything once it is true.
    m_finished = true;
    // Closing pushes out the last buffered bytes, so its failure counts as a failed write. The
    // null pointer afterwards keeps the destructor from closing again.
    if (m_file && std::fclose(m_file) != 0) m_failed = true;
    m_file = nullptr;
    return !m_failed;
}

} // namespace engine
