// LoopbackServer: cpp-httplib bound with bind_to_any_port and run by listen_after_bind (0.11.4
// has no wait_until_ready, and a bound socket takes requests before the thread is listening).
#include "support/LoopbackServer.h"

#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <map>
#include <mutex>
#include <thread>

namespace test {

struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Guards `stopping`, `hits` and `requests`, which the server's threads and the test's thread
    // both touch.
    mutable std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    std::map<std::string, int> hits;
    int requests = 0; ///< every request, to any path

    // Takes the lock itself, so a handler must call it before locking: std::mutex cannot be locked
    // twice by one thread.
    void count(const std::string& path) {
        std::lock_guard lock(mutex);
        ++hits[path];
    }
};

LoopbackServer::LoopbackServer() : m_impl(std::make_unique<Impl>()) {
    // The logger also sees requests for paths without a route, which no handler could count.
    m_impl->server.set_logger([impl = m_impl.get()](const httplib::Request&, const httplib::Response&) {
        std::lock_guard lock(impl->mutex);
        ++impl->requests;
    });
    // Bound before the thread starts, so the port is known once the constructor returns and port()
    // can read it without the lock.
    m_impl->port = m_impl->server.bind_to_any_port("127.0.0.1");
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->server.listen_after_bind(); });
    // stop() only reaches a server that is running: until then a quick test's destructor would
    // wait on a listen that starts after it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_impl->server.is_running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(m_impl->mutex);
        // Set under the lock, so a slow handler cannot check the flag, miss the change and then
        // sleep through the notification.
        m_impl->stopping = true;
    }
    // Held answers are woken before the join, which would otherwise last until their time ran out.
    // The join comes before Impl is destroyed, since the handlers use it through a plain pointer.
    m_impl->released.notify_all();
    m_impl->server.stop();
    if (m_impl->thread.joinable()) m_impl->thread.join();
}

int LoopbackServer::requests() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->requests;
}

int LoopbackServer::port() const {
    return m_impl->port;
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_impl->port) + path;
}

void LoopbackServer::text(const std::string& path, const std::string& body, int status,
                          const std::string& contentType) {
    Impl* impl = m_impl.get();
    // httplib reads the path as a regular expression, while hits are counted under the string
    // given here. The body and the rest are captured by copy, as the handler outlives this call.
    impl->server.Get(
        path, [impl, path, body, status, contentType](const httplib::Request&, httplib::Response& res) {
            impl->count(path);
            res.status = status;
            res.set_content(body, contentType.c_str());
        });
}

void LoopbackServer::redirect(const std::string& path, const std::string& location, int status) {
    Impl* impl = m_impl.get();
    impl->server.Get(path, [impl, path, location, status](const httplib::Request&, httplib::Response& res) {
        impl->count(path);
        res.status = status;
        res.set_header("Location", location);
    });
}

void LoopbackServer::slow(const std::string& path, float seconds, const std::string& body) {
    Impl* impl = m_impl.get();
    impl->server.Get(path, [impl, path, seconds, body](const httplib::Request&, httplib::Response& res) {
        impl->count(path);
        std::unique_lock lock(impl->mutex);
        // Waiting releases the lock, so other requests can be counted meanwhile. The condition
        // also covers a stop that came before the wait. The body is sent in either case.
        impl->released.wait_for(lock, std::chrono::duration<float>(seconds),
                                [impl] { return impl->stopping; });
        res.set_content(body, "text/plain");
    });
}

void LoopbackServer::chunked(const std::string& path, std::size_t bytes) {
    Impl* impl = m_impl.get();
    impl->server.Get(path, [impl, path, bytes](const httplib::Request&, httplib::Response& res) {
        impl->count(path);
        // The provider runs after the handler has returned, so it captures the size by value.
        res.set_chunked_content_provider(
            "application/octet-stream", [bytes](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= bytes) {
                    sink.done();
                    return true;
                }
                // Blocks hold at most 4096 bytes: 10000 bytes go out as 4096, 4096 and 1808. With
                // 0 bytes the first call ends the body at once.
                const std::string block(std::min<std::size_t>(4096, bytes - offset), 'x');
                return sink.write(block.data(), block.size());
            });
    });
}

int LoopbackServer::hits(const std::string& path) const {
    std::lock_guard lock(m_impl->mutex);
    // Looked up with find, so asking about a path that was not requested gives 0 without adding an
    // entry.
    const auto it = m_impl->hits.find(path);
    return it == m_impl->hits.end() ? 0 : it->second;
}

} // namespace test
