// The server's counters and latency histograms, written in the Prometheus text format.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace server {

class Metrics {
public:
    /// A request to `route` answered with `status` after `seconds`.
    void request(const std::string& route, int status, double seconds);
    /// A verification: "proven", "refused" (the replay does not prove the score) or "failed"; the
    /// CPU seconds its worker used.
    void verification(const std::string& outcome, double cpuSeconds);
    /// A request turned away before its work: "rate_limited", "queue_full", "bad_token", ...
    void rejection(const std::string& reason);
    void queueDepth(int depth) { m_queueDepth = depth; }
    void verifying(int running) { m_running = running; }

    /// The exposition text (text/plain; version=0.0.4).
    std::string text() const;

private:
    static constexpr std::array<double, 12> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                     0.05,   0.1,   0.25,   0.5,   1.0,  2.5};
    struct Histogram {
        std::array<long long, kBuckets.size()> counts{};
        long long count = 0;
        double sum = 0;
        void add(double v);
    };
    mutable std::mutex m_lock;
    std::map<std::pair<std::string, int>, long long> m_requests;
    std::map<std::string, Histogram> m_latency;
    std::map<std::string, long long> m_verifications;
    Histogram m_verifyCpu;
    std::map<std::string, long long> m_rejections;
    std::atomic<int> m_queueDepth{0};
    std::atomic<int> m_running{0};
};

} // namespace server
