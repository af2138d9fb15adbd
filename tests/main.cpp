// Test entry point: no sound card, no display server, quiet log unless a test captures it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/Window.h"

namespace {

/// Scratch files live in this build's own folder, so two builds' suites never share (and remove)
/// each other's temporary data dirs, and in a folder of this process's own below it: ctest runs
/// every test as a process of its own, many at once, and tests of one fixture use the same file
/// names. Returns the folder, empty when it could not be made (then the build's folder is used).
std::string makeProcessScratchDir() {
    std::filesystem::create_directories(BRICKLOFT_TEST_TMPDIR);
    std::string pattern = std::string(BRICKLOFT_TEST_TMPDIR) + "/run-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

} // namespace

int main(int argc, char** argv) {
    const std::string scratch = getenv("TEST_TMPDIR") ? std::string() : makeProcessScratchDir();
    setenv("TEST_TMPDIR", scratch.empty() ? BRICKLOFT_TEST_TMPDIR : scratch.c_str(), 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // What a failed test left behind stays to be looked at.
    if (!scratch.empty() && result == 0) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    // The GL driver (Mesa) and the display libraries keep allocations until the process ends and
    // unload before the leak checker could name them: a process that opened a window ends here,
    // without the exit-time leak check. Every other test process is checked for leaks.
    if (engine::Window::glWasUsed()) {
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}
