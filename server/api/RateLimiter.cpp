// RateLimiter: one lock per shard of keys.
#include "api/RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace server {

// Keeps a token bucket per key, in shards picked by the key's hash, so only keys of the same shard
// wait for one another. No timer refills a bucket: allow() adds what the elapsed time has earned
// when the key next asks. The burst is raised to at least 1, as a smaller bucket could never hold
// the whole token a request costs.
RateLimiter::RateLimiter(double perSecond, double burst)
    : m_perSecond(perSecond), m_burst(std::max(1.0, burst)) {}

bool RateLimiter::allow(const std::string& key, Clock::time_point now, int& retryAfter) {
    Shard& shard = m_shards[std::hash<std::string>{}(key) % kShards];
    std::lock_guard lock(shard.lock);
    if (shard.buckets.size() >= kPruneAt) prune(shard, now);
    auto [it, added] = shard.buckets.try_emplace(key, Bucket{m_burst, now});
    Bucket& b = it->second;
    if (!added) {
        const double seconds = std::chrono::duration<double>(now - b.updated).count();
        b.tokens = std::min(m_burst, b.tokens + seconds * m_perSecond);
        b.updated = now;
    }
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return true;
    }
    // With 0.2 tokens left at 0.5 a second, the missing 0.8 takes 1.6 seconds, rounded up to 2.
    retryAfter = std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / m_perSecond)));
    return false;
}

void RateLimiter::prune(Shard& shard, Clock::time_point now) {
    // A bucket that would be full by now is no different from a new one, so dropping it gives its
    // key nothing extra.
    std::erase_if(shard.buckets, [&](const auto& entry) {
        const double seconds = std::chrono::duration<double>(now - entry.second.updated).count();
        return entry.second.tokens + seconds * m_perSecond >= m_burst;
    });
}

} // namespace server
