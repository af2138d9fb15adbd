// An HTTP server on 127.0.0.1 for the web-request tests; cpp-httplib stays inside its own source.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace test {

/// Listens on a free port of 127.0.0.1 from construction until destruction. Routes are added
/// before the requests that use them. Held ("slow") answers are let go when the server stops.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const;
    /// "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const;

    void text(const std::string& path, const std::string& body, int status = 200,
              const std::string& contentType = "application/json");
    void redirect(const std::string& path, const std::string& location, int status = 302);
    /// Answers only after `seconds` (or when the server stops).
    void slow(const std::string& path, float seconds, const std::string& body = "late");
    /// `bytes` of body sent in chunks, with no length declared up front.
    void chunked(const std::string& path, std::size_t bytes);
    /// How many requests reached `path`.
    int hits(const std::string& path) const;
    /// How many requests reached the server at all (any path, answered or not).
    int requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace test
