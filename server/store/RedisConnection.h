// One connection to Redis (hiredis), commands sent as argument vectors, and a pool of them.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct redisContext;

namespace server {

/// A reply copied out of hiredis's: what the stores read.
struct RedisReply {
    enum class Type { Nil, Integer, String, Array, Status, Error };
    Type type = Type::Nil;
    std::int64_t integer = 0;
    std::string text; ///< String, Status and Error
    std::vector<RedisReply> elements;

    bool nil() const { return type == Type::Nil; }
};

/// Every argument goes as a length-prefixed argument (redisCommandArgv): no text is ever
/// formatted into a command. Throws StoreError when the server cannot be reached or answers an
/// error; the connection is then broken() and its pool drops it.
class RedisConnection {
public:
    RedisConnection(const std::string& host, int port, std::chrono::milliseconds timeout);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    RedisReply command(const std::vector<std::string>& args);
    /// The commands in one round trip; their replies in order.
    std::vector<RedisReply> pipeline(const std::vector<std::vector<std::string>>& commands);
    bool broken() const { return m_broken; }

private:
    [[noreturn]] void fail(const std::string& what);
    redisContext* m_context = nullptr;
    bool m_broken = false;
};

/// Connections made on demand and lent one at a time; a broken one is closed instead of returned.
class RedisPool {
public:
    RedisPool(std::string host, int port);

    class Lease {
    public:
        Lease(RedisPool& pool, std::unique_ptr<RedisConnection> c) : m_pool(pool), m_c(std::move(c)) {}
        ~Lease() { m_pool.giveBack(std::move(m_c)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        RedisConnection* operator->() { return m_c.get(); }
        RedisConnection& operator*() { return *m_c; }

    private:
        RedisPool& m_pool;
        std::unique_ptr<RedisConnection> m_c;
    };

    Lease lease();

private:
    void giveBack(std::unique_ptr<RedisConnection> c);
    std::string m_host;
    int m_port;
    std::mutex m_lock;
    std::vector<std::unique_ptr<RedisConnection>> m_idle;
};

} // namespace server
