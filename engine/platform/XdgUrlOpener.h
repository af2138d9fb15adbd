// The desktop's opener: xdg-open, started directly (no shell) with the address as its one argument.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

/// The child is not waited for; finished children are reaped at later calls and at destruction,
/// so none is left behind as a zombie while the game runs.
class XdgUrlOpener : public UrlOpener {
public:
    /// `program` is looked up on PATH when it has no '/'.
    explicit XdgUrlOpener(std::string program = "xdg-open") : m_program(std::move(program)) {}
    ~XdgUrlOpener() override;
    XdgUrlOpener(const XdgUrlOpener&) = delete;
    XdgUrlOpener& operator=(const XdgUrlOpener&) = delete;

    bool open(std::string_view url) override;
    /// Children started and not reaped yet.
    std::size_t running() const { return m_children.size(); }
    /// Waits for every child (tests).
    void waitAll();

private:
    void reap();
    std::string m_program;
    std::vector<pid_t> m_children;
};

} // namespace engine
