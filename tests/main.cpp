// Test entry point: no sound card, no display server, quiet log unless a test captures it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/Window.h"

int main(int argc, char** argv) {
    // Scratch files live in this build's own folder, so two builds' suites never share (and
    // remove) each other's temporary data dirs.
    std::filesystem::create_directories(BRICKLOFT_TEST_TMPDIR);
    setenv("TEST_TMPDIR", BRICKLOFT_TEST_TMPDIR, 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The GL driver (Mesa) and the display libraries keep allocations until the process ends and
    // unload before the leak checker could name them: a process that opened a window ends here,
    // without the exit-time leak check. Every other test process is checked for leaks.
    if (engine::Window::glWasUsed()) {
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}
