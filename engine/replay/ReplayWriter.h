// Writes a session's replay file while the session is played.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/replay/ReplayFile.h"

namespace engine {

/// Opened before the session starts; the header goes out when the game's start is known, each
/// record as it happens (without allocating), and the end when the session is over. What is written
/// reaches the disk at least at every flush, so a session that dies early leaves a file up to there
/// (which a reader reports as truncated: it has no end line).
class ReplayWriter {
public:
    /// Creates (or replaces) the file; nothing and `error` when it cannot be written.
    static std::unique_ptr<ReplayWriter> open(const std::filesystem::path& file, std::string& error);
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    /// Once, first: `header`'s build, seed, options, step and stored values (its records are ignored).
    void begin(const ReplayFile& header);
    void record(const ReplayRecord& record);
    /// An answer's lines, in the frame it is delivered in (after that frame's input).
    void answer(const ReplayAnswer& answer);
    void flush();
    /// Once, last: the end line and the final stored values, then the file is closed. False when
    /// something could not be written (the disk filled up, ...), now or before.
    bool finish(std::uint64_t frames, std::uint64_t digest, const PreferenceEntries& finalPrefs);

    const std::filesystem::path& path() const { return m_path; }
    bool finished() const { return m_file == nullptr; }

private:
    ReplayWriter(std::FILE* file, std::filesystem::path path) : m_file(file), m_path(std::move(path)) {}
    void write(const char* data, std::size_t size);

    std::FILE* m_file;
    std::filesystem::path m_path;
    bool m_failed = false;
};

} // namespace engine
