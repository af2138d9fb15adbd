// XdgUrlOpener: posix_spawnp with an argument vector; nothing is ever parsed by a shell.
#include "engine/platform/XdgUrlOpener.h"

#include <algorithm>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/runtime/Log.h"

extern char** environ;

namespace engine {

XdgUrlOpener::~XdgUrlOpener() {
    reap();
}

void XdgUrlOpener::reap() {
    std::erase_if(m_children, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || r < 0;
    });
}

void XdgUrlOpener::waitAll() {
    for (pid_t pid : m_children) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    m_children.clear();
}

bool XdgUrlOpener::open(std::string_view url) {
    reap();
    if (!isOpenable(url)) {
        Log::warning("url: refused to open a non-web address");
        return false;
    }
    std::string program = m_program;
    std::string address(url);
    // The address is one argument: no shell sees it, and isOpenable() has ruled out a leading '-'.
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::warning("url: cannot start " + m_program + " (" + std::strerror(rc) + ")");
        return false;
    }
    m_children.push_back(pid);
    return true;
}

} // namespace engine
