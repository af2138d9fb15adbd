// The data-folder lock: flock on "<dir>/instance.lock", with the holder's process id inside.
#include "engine/platform/DataDirLock.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

long readPid(int fd) {
    std::array<char, 32> text{};
    const ssize_t n = pread(fd, text.data(), text.size() - 1, 0);
    if (n <= 0) return 0;
    long pid = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + n, pid);
    return ec == std::errc() && end != text.data() && pid > 0 ? pid : 0;
}

void writePid(int fd) {
    const std::string text = std::to_string(static_cast<long>(getpid())) + "\n";
    // Only a hint for the message of a second copy: a failed write changes nothing about the lock.
    if (ftruncate(fd, 0) == 0) {
        const ssize_t written = pwrite(fd, text.data(), text.size(), 0);
        (void)written;
    }
}

} // namespace

DataDirLock DataDirLock::acquire(const std::filesystem::path& dir) {
    DataDirLock lock;
    lock.m_file = dir / kFileName;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        lock.m_problem = "cannot create " + dir.string() + ": " + ec.message();
        return lock;
    }
    // Read-write so the holder's id can be written; a copy that can only read still learns of it.
    int fd = ::open(lock.m_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(lock.m_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        lock.m_problem = "cannot open " + lock.m_file.string() + ": " + std::strerror(errno);
        return lock;
    }
    int rc;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            lock.m_state = State::HeldElsewhere;
            lock.m_holderPid = readPid(fd);
        } else {
            lock.m_problem = "cannot lock " + lock.m_file.string() + ": " + std::strerror(error);
        }
        ::close(fd);
        return lock;
    }
    writePid(fd);
    lock.m_fd = fd;
    lock.m_state = State::Held;
    return lock;
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_state(std::exchange(other.m_state, State::Unavailable)),
      m_file(std::move(other.m_file)), m_holderPid(other.m_holderPid), m_problem(std::move(other.m_problem)) {
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_state = std::exchange(other.m_state, State::Unavailable);
        m_file = std::move(other.m_file);
        m_holderPid = other.m_holderPid;
        m_problem = std::move(other.m_problem);
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    release();
}

void DataDirLock::release() noexcept {
    if (m_fd < 0) return;
    // The file stays: removing it would let two later copies lock two different files of that
    // name (one opened before the removal, one created after it). Closing drops the lock.
    ::close(m_fd);
    m_fd = -1;
}

} // namespace engine
