// The frame stage that runs what other threads handed to the main thread, once per frame.
#pragma once

#include <memory>

#include "engine/runtime/Application.h"
#include "engine/runtime/FrameSystem.h"
#include "engine/runtime/MainThreadInbox.h"

namespace engine {

/// Platform services (games service, app services) and the game's wrappers of them post their
/// completions into this inbox from any thread; they take effect at the start of the next frame.
class InboxPump : public FrameSystem {
public:
    InboxPump() : m_inbox(std::make_shared<MainThreadInbox>()) {}
    /// Shared, so a callback raised after the pump is gone lands in an inbox nobody drains.
    const std::shared_ptr<MainThreadInbox>& inbox() const { return m_inbox; }
    /// Nothing is handed over while the platform holds the game: it waits for the resume.
    void beginFrame() override {
        if (!Application::paused()) m_inbox->drain();
    }

private:
    std::shared_ptr<MainThreadInbox> m_inbox;
};

} // namespace engine
