// Writes a session's replay file while the session is played.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/replay/ReplayFile.h"

namespace engine {

/// Opened before the session starts; the header goes out when the game's start is known, each
/// record as it happens (without allocating), and the end when the session is over. What is written
/// reaches the disk at least at every flush, so a session that dies early leaves a file up to there
/// (which a reader reports as truncated: it has no end line). A writer may also keep, or keep only,
/// a copy of what it wrote in memory, up to a cap, from which a complete replay of the session so
/// far can be had at any frame boundary (snapshot).
class ReplayWriter {
public:
    /// Creates (or replaces) the file; nothing and `error` when it cannot be written.
    static std::unique_ptr<ReplayWriter> open(const std::filesystem::path& file, std::string& error);
    /// A writer that keeps the session in memory only, up to `capBytes`.
    static std::unique_ptr<ReplayWriter> inMemory(std::size_t capBytes);
    /// From now on a copy of every line is kept in memory too, up to `capBytes` (call before begin).
    void keepInMemory(std::size_t capBytes);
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

    /// The whole replay of the session up to now, as if it ended with `frames` frames, the state
    /// `digest` and the stored values `finalPrefs`; none when nothing is kept in memory or the copy
    /// outgrew its cap. The session goes on being written.
    std::optional<std::string> snapshot(std::uint64_t frames, std::uint64_t digest,
                                        const PreferenceEntries& finalPrefs) const;

    /// The file's path ("" for a writer in memory only).
    const std::filesystem::path& path() const { return m_path; }
    bool finished() const { return m_finished; }

private:
    ReplayWriter(std::FILE* file, std::filesystem::path path) : m_file(file), m_path(std::move(path)) {}
    void write(const char* data, std::size_t size);

    std::FILE* m_file;
    std::filesystem::path m_path;
    bool m_failed = false;
    bool m_finished = false;
    bool m_keepsMemory = false;
    bool m_memoryFull = false;
    std::size_t m_memoryCap = 0;
    std::string m_memory;
};

} // namespace engine
