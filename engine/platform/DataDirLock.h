// One copy of the program per data folder: an exclusive lock held for the whole session.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// Two copies on one folder would each keep their own values and overwrite each other's saves, so
/// the folder is claimed with an advisory lock (flock) on a file inside it, held until the object
/// goes or the process ends in any way (the kernel drops the lock of a killed process). The holder
/// writes its process id into the file so that a second copy can say who has the folder.
class DataDirLock {
public:
    enum class State {
        Held,          ///< this object holds the folder
        HeldElsewhere, ///< another open of the lock file holds it: another copy is running
        Unavailable,   ///< no lock could be taken (the folder cannot be created or written)
    };

    static constexpr const char* kFileName = "instance.lock";

    /// Claims `dir`, creating it and the lock file when missing. Never blocks.
    static DataDirLock acquire(const std::filesystem::path& dir);

    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

    State state() const { return m_state; }
    bool held() const { return m_state == State::Held; }
    const std::filesystem::path& file() const { return m_file; }
    /// The process id the holder wrote, when another copy holds the folder (0 when unknown).
    long holderPid() const { return m_holderPid; }
    /// Why no lock could be taken (Unavailable).
    const std::string& problem() const { return m_problem; }

private:
    DataDirLock() = default;
    void release() noexcept;

    int m_fd = -1;
    State m_state = State::Unavailable;
    std::filesystem::path m_file;
    long m_holderPid = 0;
    std::string m_problem;
};

} // namespace engine
