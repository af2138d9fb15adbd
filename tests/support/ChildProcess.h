// The built game run as a real process from a test, with its output caught in files.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// Runs a program as a child process and lets a test signal it, wait for its end and read its
// output. The constructor spawns it with stdout and stderr sent to files, so no pipe can fill up
// and block it. wait() polls, then keeps the exit result, because a child can be reaped only once.
// The destructor kills and reaps a child whose end was never collected.
extern char** environ;

namespace test_support {

/// How a child ended: its exit code, or the signal that killed it.
struct ChildExit {
    // The defaults are also what wait() returns for a child that never started.
    bool exited = false;
    int code = -1;
    int signal = 0;
};

inline std::ostream& operator<<(std::ostream& out, const ChildExit& e) {
    return e.exited ? out << "exit " << e.code : out << "killed by signal " << e.signal;
}

class ChildProcess {
public:
    /// Starts `program` with `args`; stdout and stderr go to files in `outputDir`, named after
    /// `name`. `extraEnvironment` ("NAME=value") is added to this process's environment.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& outputDir, const std::string& name,
                 const std::vector<std::string>& extraEnvironment = {})
        : m_stdout(outputDir / (name + ".out")), m_stderr(outputDir / (name + ".err")) {
        // The spawn call takes mutable char pointers, hence the copies. Pointers are collected
        // only once the vector is complete, since growing it could move the strings.
        std::vector<std::string> argvText{program};
        argvText.insert(argvText.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argvText)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Extra entries go first, so a lookup from the front finds them before an inherited
        // variable of the same name.
        std::vector<std::string> envText(extraEnvironment);
        for (char** e = environ; *e; ++e)
            envText.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : envText)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // O_TRUNC drops output left by an earlier run under the same name. The directory must
        // already exist.
        posix_spawn_file_actions_addopen(&actions, 1, m_stdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, m_stderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The program is taken as a path, with no search of PATH. Errors come back as the return
        // value, not in errno.
        const int rc = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(rc);
            m_pid = -1;
        }
    }
    ~ChildProcess() {
        // A collected child is skipped, as its pid may already belong to another process.
        if (m_pid > 0 && !m_exit) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    void signal(int number) const {
        // With pid -1, kill would signal every process it is allowed to reach.
        if (m_pid > 0) kill(m_pid, number);
    }

    /// Waits up to `timeout` for the end; nothing if it is still running then.
    std::optional<ChildExit> wait(std::chrono::milliseconds timeout) {
        if (m_exit) return m_exit;
        // A failed start counts as ended, so callers do not sit out the timeout.
        if (m_pid <= 0) return ChildExit{};
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            int status = 0;
            const pid_t done = waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                ChildExit e;
                e.exited = WIFEXITED(status);
                // The code is valid only after a normal exit: exit(3) gives code 3 and signal 0,
                // while SIGKILL gives code -1 and signal 9.
                e.code = e.exited ? WEXITSTATUS(status) : -1;
                e.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
                m_exit = e;
                return m_exit;
            }
            // Checked after the poll, so even a zero timeout looks once.
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Returns what has been written so far; the text is complete only after the child has ended.
    std::string out() const { return read(m_stdout); }
    std::string err() const { return read(m_stderr); }

private:
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    pid_t m_pid = -1;
    std::filesystem::path m_stdout;
    std::filesystem::path m_stderr;
    std::optional<ChildExit> m_exit;
};

/// Waits until `ready()` holds, up to `timeout`.
template <typename Ready> bool waitUntil(Ready ready, std::chrono::milliseconds timeout) {
    // The steady clock keeps the timeout right if the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace test_support
