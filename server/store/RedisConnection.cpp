// RedisConnection and RedisPool on hiredis's blocking interface.
#include "store/RedisConnection.h"

#include <hiredis.h>

#include "store/StoreError.h"

namespace server {

namespace {

// Sends commands through hiredis and hands back replies as plain values. pipeline queues its
// commands with appendArgv, then reads one reply for each, copies it and frees the original. A
// reply type not handled here becomes Nil. RedisPool lends connections through Lease, whose
// destructor gives them back.
RedisReply copy(const redisReply* r) {
    RedisReply out;
    if (!r) return out;
    switch (r->type) {
    case REDIS_REPLY_INTEGER:
        out.type = RedisReply::Type::Integer;
        out.integer = r->integer;
        break;
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
    case REDIS_REPLY_ERROR:
        out.type = r->type == REDIS_REPLY_STRING   ? RedisReply::Type::String
                   : r->type == REDIS_REPLY_STATUS ? RedisReply::Type::Status
                                                   : RedisReply::Type::Error;
        out.text.assign(r->str, r->len);
        break;
    case REDIS_REPLY_ARRAY:
        out.type = RedisReply::Type::Array;
        for (std::size_t i = 0; i < r->elements; ++i)
            out.elements.push_back(copy(r->element[i]));
        break;
    default:
        break;
    }
    return out;
}

timeval toTimeval(std::chrono::milliseconds t) {
    // 2500 ms becomes 2 seconds and 500,000 microseconds.
    return {static_cast<time_t>(t.count() / 1000), static_cast<suseconds_t>((t.count() % 1000) * 1000)};
}

// The pointers are only borrowed: hiredis copies the command into its output buffer before
// returning. With explicit lengths an argument may hold spaces or zero bytes.
void appendArgv(redisContext* c, const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const std::string& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    redisAppendCommandArgv(c, static_cast<int>(args.size()), argv.data(), lengths.data());
}

} // namespace

RedisConnection::RedisConnection(const std::string& host, int port, std::chrono::milliseconds timeout) {
    const timeval t = toTimeval(timeout);
    m_context = redisConnectWithTimeout(host.c_str(), port, t);
    if (!m_context || m_context->err) {
        // The text is copied before the context that owns it is freed. Freeing happens here
        // because a destructor does not run when its constructor throws.
        const std::string why = m_context ? m_context->errstr : "out of memory";
        if (m_context) redisFree(m_context);
        m_context = nullptr;
        m_broken = true;
        throw StoreError("cannot reach Redis at " + host + ":" + std::to_string(port) + ": " + why);
    }
    // The same limit then holds for reads and writes, not just for connecting.
    redisSetTimeout(m_context, t);
}

RedisConnection::~RedisConnection() {
    if (m_context) redisFree(m_context);
}

void RedisConnection::fail(const std::string& what) {
    m_broken = true;
    throw StoreError(what);
}

RedisReply RedisConnection::command(const std::vector<std::string>& args) {
    return pipeline({args}).front();
}

std::vector<RedisReply> RedisConnection::pipeline(const std::vector<std::vector<std::string>>& commands) {
    if (m_broken) fail("the Redis connection is broken");
    for (const auto& args : commands)
        appendArgv(m_context, args);
    std::vector<RedisReply> replies;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        // After a failure here some replies may be unread and would be taken for answers to later
        // commands, so fail marks the connection broken.
        if (redisGetReply(m_context, &raw) != REDIS_OK || !raw)
            fail(std::string("Redis: ") + m_context->errstr);
        replies.push_back(copy(static_cast<redisReply*>(raw)));
        freeReplyObject(raw);
    }
    // Looked at only once all replies are read, so the connection stays in step and can still be
    // reused. The other commands of the pipeline have run all the same.
    for (const RedisReply& r : replies)
        if (r.type == RedisReply::Type::Error) throw StoreError("Redis: " + r.text);
    return replies;
}

RedisPool::RedisPool(std::string host, int port) : m_host(std::move(host)), m_port(port) {}

RedisPool::Lease RedisPool::lease() {
    {
        std::lock_guard lock(m_lock);
        if (!m_idle.empty()) {
            auto c = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(c));
        }
    }
    // Connects outside the lock, so a slow connection does not hold up other callers.
    return Lease(*this, std::make_unique<RedisConnection>(m_host, m_port, std::chrono::seconds(2)));
}

void RedisPool::giveBack(std::unique_ptr<RedisConnection> c) {
    // Dropping the pointer closes a broken connection.
    if (!c || c->broken()) return;
    std::lock_guard lock(m_lock);
    m_idle.push_back(std::move(c));
}

} // namespace server
