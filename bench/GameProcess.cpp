// GameProcess: posix_spawn with a pipe on standard output, wait4 for the child's resource figures.
#include "GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

// Launches the game binary as a child process, reads its standard output through a pipe until end
// of file, and then reaps it for its exit status and peak memory. The summary line is timed as it
// arrives, while the child is still running.
extern char** environ;

namespace bench {
namespace {

// The result points into the strings of `text`, so that vector must outlive it unchanged.
std::vector<char*> pointers(std::vector<std::string>& text) {
    std::vector<char*> out;
    for (std::string& s : text)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

} // namespace

std::string GameProcess::binary() {
    return BRICKLOFT_GAME_BINARY;
}

GameProcessRun GameProcess::run(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    GameProcessRun result;
    std::vector<std::string> argvText{binary()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    // The caller's entries come first, so a lookup that stops at the first match prefers them to
    // inherited duplicates.
    std::vector<std::string> envText(env);
    for (char** e = environ; *e; ++e)
        envText.emplace_back(*e);
    std::vector<char*> argv = pointers(argvText), envp = pointers(envText);

    int out[2];
    // Close-on-exec drops the child's spare pipe ends; the dup2 copy on descriptor 1 stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, read() would never report end of file.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return result;
    }
    // The summary is the line that starts with '{'; the time is taken when its end arrives.
    std::string text;
    std::size_t scanned = 0; // complete lines before this offset are looked at already
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // A partial last line waits for the next read. With "ab\n{x}\n", the first newline at 2
        // moves scanned to 3, and the second at 6 yields "{x}".
        for (std::size_t end; result.summary.empty() && (end = text.find('\n', scanned)) != std::string::npos;
             scanned = end + 1) {
            if (text[scanned] != '{') continue;
            result.summaryMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            result.summary = text.substr(scanned, end - scanned);
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return result;
    result.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    result.ok = !result.summary.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

} // namespace bench
