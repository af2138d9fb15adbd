// The leaderboard server and Redis as real processes on loopback, and sessions to submit to them.
#pragma once

#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "support/ChildProcess.h"

namespace server_kit {

/// A port on 127.0.0.1 that was free a moment ago (bound to port 0, read back, let go).
int freeLoopbackPort();

/// redis-server on a free loopback port, nothing saved to disk; killed when the object goes.
class RedisProcess {
public:
    explicit RedisProcess(const std::filesystem::path& dir);
    int port() const { return m_port; }
    std::string url() const { return "redis://127.0.0.1:" + std::to_string(m_port); }
    bool ready() const { return m_ready; }

private:
    int m_port = 0;
    bool m_ready = false;
    std::unique_ptr<test_support::ChildProcess> m_process;
};

/// brickloft-server started with `--listen 127.0.0.1:0` and the given flags; ready once it printed
/// the port it listens on.
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& dir, const std::string& name,
                  const std::vector<std::string>& flags);
    int port() const { return m_port; }
    bool ready() const { return m_port > 0; }
    std::unique_ptr<httplib::Client> client() const;
    test_support::ChildProcess& process() { return *m_process; }

private:
    int m_port = 0;
    std::unique_ptr<test_support::ChildProcess> m_process;
};

/// A reply: its status and its body read as JSON (null when it is not JSON).
struct Reply {
    int status = 0;
    nlohmann::json body;
    std::string text;
    httplib::Headers headers;

    std::string header(const char* name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

Reply get(httplib::Client& c, const std::string& path, const httplib::Headers& headers = {});
Reply post(httplib::Client& c, const std::string& path, const std::string& body,
           const std::string& token = "");
/// A new player's token (the test fails when none is given).
std::string newPlayer(httplib::Client& c, const std::string& name);
/// The body of a score submission.
std::string scoreBody(const std::string& board, long long score, const std::string& replay);

/// A session recorded through the game host in this process, as the game records one.
struct Session {
    std::string replay;
    std::vector<std::int64_t> endedRuns; ///< the scores of the runs that ended, in order
    long long goingScore = 0;            ///< the score of the run still going at the end
    bool going = false;
};

/// A player's 600-frame session: a run that ends in a miss, then a second one still going when the
/// session ends. Recorded once per process and reused.
const Session& tappedSession();
/// The same taps in a session played with `options` (e.g. remote configuration and the promotion
/// from a host): they begin at frame 150 or, in real time too, once `ready` holds (the answers are
/// in), and the session ends 450 frames after the first.
Session recordTappedSession(CommandLine options, const std::function<bool()>& ready = {});

constexpr const char* kBoard = "CgkIbrickloftTOPSC";

} // namespace server_kit
