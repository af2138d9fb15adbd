// Token buckets per key (an address, a player's token hash): how often each may ask.
#pragma once

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

/// Each key holds up to `burst` requests and regains `perSecond` a second. Keys whose bucket is full
/// again are forgotten now and then, so a flood of addresses cannot grow the table without end.
/// Per process: behind a load balancer each server counts its own share.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst);
    /// Takes one request from `key`'s bucket; false (and the seconds until one is back in
    /// `retryAfter`) when it is empty.
    bool allow(const std::string& key, Clock::time_point now, int& retryAfter);
    bool allow(const std::string& key, int& retryAfter) { return allow(key, Clock::now(), retryAfter); }

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    struct Shard {
        std::mutex lock;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr std::size_t kShards = 16;
    static constexpr std::size_t kPruneAt = 100'000;

    void prune(Shard& shard, Clock::time_point now);

    double m_perSecond;
    double m_burst;
    std::array<Shard, kShards> m_shards;
};

} // namespace server
