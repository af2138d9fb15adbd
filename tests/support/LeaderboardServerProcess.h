// A real brickloft-server on loopback for the game's tests, with its embedded store in a folder.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace test_support {

/// Started on 127.0.0.1 (a free port, or the one given, to come back where a game expects it);
/// stopped with SIGTERM when it goes away.
class LeaderboardServerProcess {
public:
    LeaderboardServerProcess(const std::filesystem::path& dataDir,
                             const std::vector<std::string>& extraArgs = {}, int port = 0)
        : m_dataDir(dataDir) {
        std::filesystem::create_directories(dataDir);
        // The tests poll /metrics from the game's own address between frames: no limit per
        // address here, or the game's requests would be turned away with the polls.
        std::vector<std::string> args{"--listen",
                                      "127.0.0.1:" + std::to_string(port),
                                      "--data",
                                      dataDir.string(),
                                      "--requests-per-second",
                                      "1000000000"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        m_process = std::make_unique<ChildProcess>(BRICKLOFT_SERVER_BINARY, args, dataDir,
                                                   "server-" + std::to_string(++s_started));
        const bool up = waitUntil(
            [&] {
                std::smatch m;
                const std::string out = m_process->out();
                if (!std::regex_search(out, m, std::regex("listening on http://127\\.0\\.0\\.1:([0-9]+)")))
                    return false;
                m_port = std::stoi(m[1]);
                return true;
            },
            std::chrono::seconds(30));
        EXPECT_TRUE(up) << "the server did not come up: " << m_process->err();
    }
    ~LeaderboardServerProcess() { stop(); }

    void stop() {
        if (!m_process) return;
        m_process->signal(SIGTERM);
        m_process->wait(std::chrono::seconds(20));
        m_process.reset();
    }

    int port() const { return m_port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    /// The answer to a GET of `path`, or "" when none came.
    std::string get(const std::string& path) const {
        httplib::Client client("127.0.0.1", m_port);
        client.set_read_timeout(10, 0);
        const auto r = client.Get(path);
        return r ? r->body : std::string();
    }
    /// The number the /metrics counter `line` (e.g. `brickloft_requests_total{route="scores",code="200"}`)
    /// shows.
    long counter(const std::string& line) const {
        const std::string metrics = get("/metrics");
        const std::size_t at = metrics.find(line + " ");
        return at == std::string::npos ? 0 : std::stol(metrics.substr(at + line.size() + 1));
    }
    /// Score submissions the server answered with `code`.
    long submissions(int code) const {
        return counter("brickloft_requests_total{route=\"scores\",code=\"" + std::to_string(code) + "\"}");
    }

private:
    static inline int s_started = 0;
    std::filesystem::path m_dataDir;
    std::unique_ptr<ChildProcess> m_process;
    int m_port = 0;
};

} // namespace test_support
