// Submissions waiting to be verified, and the threads that hand each to a worker process.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "verify/VerifyResult.h"

namespace server {

/// `workers` verifications run at once, each in a process of its own (so they use as many cores);
/// up to `queueBound` more wait for a worker to be free. Past that a submission is turned away at once: the
/// HTTP threads never pile up behind a flood. The threads here only wait on their processes.
class VerificationPool {
public:
    using Verify = std::function<VerifyResult(const std::string&)>;

    VerificationPool(int workers, std::size_t queueBound, Verify verify);
    /// Finishes what waits, then stops.
    ~VerificationPool();
    VerificationPool(const VerificationPool&) = delete;
    VerificationPool& operator=(const VerificationPool&) = delete;

    /// The result to come, or nothing when the queue is full.
    std::optional<std::future<VerifyResult>> submit(std::string replay);
    /// Waiting, not yet running.
    std::size_t waiting() const;
    /// Being verified now.
    int running() const;

private:
    struct Job {
        std::string replay;
        std::promise<VerifyResult> result;
    };
    void work();

    Verify m_verify;
    std::size_t m_bound;
    int m_workers;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    int m_idle = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace server
