// ReplayWriter: buffered lines to the replay file, flushed at the caller's pace.
#include "engine/replay/ReplayWriter.h"

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<ReplayWriter> ReplayWriter::open(const std::filesystem::path& file, std::string& error) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<ReplayWriter>(new ReplayWriter(f, file));
}

ReplayWriter::~ReplayWriter() {
    if (m_file) std::fclose(m_file);
}

void ReplayWriter::write(const char* data, std::size_t size) {
    if (!m_file || size == 0) return;
    if (std::fwrite(data, 1, size, m_file) != size) m_failed = true;
}

void ReplayWriter::begin(const ReplayFile& header) {
    const std::string text = ReplayFile::headerText(header);
    write(text.data(), text.size());
    flush();
}

void ReplayWriter::record(const ReplayRecord& record) {
    char line[ReplayFile::kMaxLineBytes];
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
    if (!m_file) return false;
    const std::string text = ReplayFile::endText(frames, digest, finalPrefs);
    write(text.data(), text.size());
    if (std::fclose(m_file) != 0) m_failed = true;
    m_file = nullptr;
    return !m_failed;
}

} // namespace engine
