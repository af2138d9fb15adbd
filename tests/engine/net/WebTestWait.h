// Polls a web-request service until a condition holds, in real time, with a generous limit.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/net/WebRequests.h"

namespace webtest {

/// True once `done` holds; false after `limitSeconds` (the tests' own guard, never the subject).
inline bool pollUntil(engine::WebRequests& requests, const std::function<bool()>& done,
                      float limitSeconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        requests.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace webtest
