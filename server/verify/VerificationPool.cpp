// VerificationPool: one bounded queue, a fixed number of threads.
#include "verify/VerificationPool.h"

#include <algorithm>

namespace server {

// Runs replays through m_verify on a fixed set of threads. submit queues a job and returns its
// future; a thread in work takes the oldest job, verifies it outside the lock and answers through
// the promise. m_lock guards the queue, the idle count and the stop flag, which the counts and the
// admission rule read together.
VerificationPool::VerificationPool(int workers, std::size_t queueBound, Verify verify)
    : m_verify(std::move(verify)), m_bound(queueBound), m_workers(workers) {
    for (int i = 0; i < workers; ++i)
        m_threads.emplace_back([this] { work(); });
}

VerificationPool::~VerificationPool() {
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

std::optional<std::future<VerifyResult>> VerificationPool::submit(std::string replay) {
    std::lock_guard lock(m_lock);
    // A free worker takes the job at once: only the jobs beyond them wait.
    const std::size_t free = static_cast<std::size_t>(m_idle);
    // m_idle still counts a notified thread that has not yet woken, and its job is still queued.
    // With a bound of 2 and 3 idle, 5 jobs fit.
    if (m_stopping || m_jobs.size() >= m_bound + free) return std::nullopt;
    m_jobs.push_back({std::move(replay), {}});
    auto future = m_jobs.back().result.get_future();
    m_changed.notify_one();
    return future;
}

std::size_t VerificationPool::waiting() const {
    std::lock_guard lock(m_lock);
    const std::size_t free = static_cast<std::size_t>(m_idle);
    return m_jobs.size() > free ? m_jobs.size() - free : 0;
}

int VerificationPool::running() const {
    std::lock_guard lock(m_lock);
    const int taken = std::min<int>(static_cast<int>(m_jobs.size()), m_idle);
    // With 4 workers, 2 idle and 1 job queued, this gives 3.
    return m_workers - m_idle + taken;
}

void VerificationPool::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_lock);
            ++m_idle;
            m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            --m_idle;
            // Empty here means stopping; queued jobs are finished first.
            if (m_jobs.empty()) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        try {
            job.result.set_value(m_verify(job.replay));
        } catch (...) {
            job.result.set_exception(std::current_exception());
        }
    }
}

} // namespace server
