// A shell command line run from a test, with what it printed on its standard output.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace test_support {

struct ShellResult {
    int status = -1; ///< the exit code; -1 when it could not start or did not exit normally
    std::string output;
};

/// Runs `command` with /bin/sh and collects its standard output (add " 2>&1" for both streams).
inline ShellResult runShell(const std::string& command) {
    ShellResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        r.output += buffer.data();
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace test_support
