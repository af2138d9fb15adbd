// brickloft-load: a million seeded players, then the server as a process under load on loopback:
// score submissions (verification off: the store alone), top-10 and around-me reads on both
// stores, and the verification of the reference replay with 1, 2, 4 ... workers. Prints figures.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <netinet/in.h>
#include <random>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "auth/Tokens.h"
#include "store/RedisConnection.h"
#include "store/RedisScoreStore.h"
#include "store/SqliteScoreStore.h"

// Measures the server from the outside, over HTTP on loopback. main reads the flags, makes a
// scratch directory, runs storeFigures once for each named store, then verificationFigures, and
// removes the directory at the end. Both start the server as a Child through startServer and learn
// its port from its output; storeFigures fills the store in this process through seed before the
// server opens it. hammer drives the timed store load and gives each thread its own Run, so
// results need no lock. Tokens are computed from a player's number, so seeding and load agree
// without a shared list.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
// The seeding and the requests must name the same board, or the reads would measure an empty one.
constexpr const char* kBoard = "CgkIbrickloftTOPSC";

// The defaults of a run without flags; main overwrites them from the command line.
struct Settings {
    long players = 1'000'000;
    // Length of the submission load; the two read loads each run for half of it.
    double seconds = 5;
    // Threads that submit scores; the reads use half as many, so 32 here means 16 readers.
    int clients = 32;
    // Each count gets a server of its own, in this order. The first one is the baseline that the
    // later ones are compared with.
    std::vector<int> workers{1, 2, 4};
    // Comma-separated and measured in this order.
    std::string stores = "sqlite,redis";
    bool verification = true;
};

/// A seeded player's token: 43 characters, as the server's own are.
std::string tokenOf(long i) {
    // Player 7 becomes "load7" followed by 38 letters A. Digits end where the letters begin, so
    // players 1 and 10 still differ after the padding.
    std::string t = "load" + std::to_string(i);
    t.resize(server::Tokens::kLength, 'A');
    return t;
}

// Binding to port 0 makes the kernel pick an unused port, and getsockname reads back which one.
// The socket is closed before returning because the process that is to use the port must bind it
// itself.
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0;
    // Closed ahead of the throw, so a failed bind does not leak the descriptor.
    if (fd >= 0) close(fd);
    if (!bound) throw std::runtime_error("no free loopback port");
    return ntohs(a.sin_port);
}

/// A child process with its output in a file, killed when the object goes.
class Child {
public:
    Child(const std::vector<std::string>& args, const fs::path& out) : m_out(out) {
        // posix_spawn wants mutable char pointers, so argv points into this copy, which has to
        // stay alive and unchanged until the spawn returns.
        std::vector<std::string> text(args);
        std::vector<char*> argv;
        argv.reserve(text.size() + 1);
        for (std::string& a : text)
            argv.push_back(a.data());
        // The argument list ends at a null pointer; there is no separate count.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Runs in the child before the program starts: its standard output goes to the file,
        // emptied first, and its standard error to the same name with ".err" added.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (out.string() + ".err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The program is not searched for in PATH, so argv[0] has to be a usable path. A failed
        // spawn leaves -1, which turns stop into a no-op.
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { stop(SIGKILL); }
    void stop(int signal) {
        // kill treats 0 and negative ids as groups of processes, and -1 as every process this user
        // may signal, so an unset id must not get through.
        if (m_pid <= 0) return;
        kill(m_pid, signal);
        // Reaps the child so that it does not stay a zombie. There is no time limit: after SIGTERM
        // this waits as long as the child takes to finish.
        waitpid(m_pid, nullptr, 0);
        // Makes a second stop harmless. After an explicit SIGTERM the destructor's SIGKILL finds
        // nothing left to signal.
        m_pid = -1;
    }
    // Reads the whole file anew on each call, so a caller that polls sees what the child has
    // written so far.
    std::string out() const {
        std::ifstream in(m_out);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    pid_t m_pid = -1;
    fs::path m_out;
};

// Polls every 20 ms until `ready` says yes or the time is up. The condition is tested before the
// clock, so it runs at least once even with a limit of zero.
template <class F> bool waitFor(F ready, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!ready()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

/// The server on a free port with `flags`; its port, once it listens (0 if it never does).
int startServer(std::unique_ptr<Child>& child, const fs::path& dir, const std::vector<std::string>& flags) {
    std::vector<std::string> args{BRICKLOFT_SERVER_BINARY, "--listen", "127.0.0.1:0"};
    args.insert(args.end(), flags.begin(), flags.end());
    child = std::make_unique<Child>(args, dir / "server.out");
    int port = 0;
    // The result is not needed: on a timeout `port` is still 0, which is what the caller tests.
    waitFor(
        [&] {
            const std::string out = child->out();
            const auto at = out.rfind(':');
            // The closing newline shows that the line is complete; without this test a
            // half-written port number could be read. Output ending in ":40123" and a newline
            // gives 40123.
            if (out.find("listening on") != std::string::npos && out.back() == '\n')
                port = std::stoi(out.substr(at + 1));
            return port > 0;
        },
        120);
    return port;
}

/// Seeds `n` players, each with a score drawn from a long-tailed spread like a real board's.
template <class Store> void seed(Store& store, long n) {
    // The fixed seed gives both stores the same scores, so their figures can be compared.
    std::mt19937_64 random(42);
    // Counts failures before a success of probability 0.02: the mean is 0.98 / 0.02 = 49, with a
    // few values far higher. None is negative, so each seeded player gets a score.
    std::geometric_distribution<int> tiles(0.02);
    // Bounds how many players are held in memory at once. 120,000 players go in as 50,000, 50,000
    // and 20,000.
    const long chunk = 50'000;
    for (long first = 0; first < n; first += chunk) {
        std::vector<std::tuple<std::string, std::string, std::int64_t>> batch;
        for (long i = first; i < std::min(n, first + chunk); ++i)
            batch.emplace_back("Player " + std::to_string(i % 1'000'000), server::Tokens::hash(tokenOf(i)),
                               tiles(random));
        store.seed(kBoard, batch);
    }
}

// Sorts the caller's vector in place and picks by index, without interpolation. Of 10 values, p =
// 0.5 takes index 5 and p = 0.99 takes index 9; the bound keeps p = 1 inside the vector. No
// samples give 0.
double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

/// `clients` threads run `request` for `seconds`; the latencies of the answered ones (ms), and the
/// count of others.
struct Run {
    std::vector<double> ms;
    long failed = 0;
    double seconds = 0;
};
template <class F> Run hammer(int port, int clients, double seconds, F request) {
    // Sized before the threads start and never resized, so the reference each thread keeps to its
    // own element stays valid.
    std::vector<Run> each(static_cast<std::size_t>(clients));
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(clients));
    const auto start = Clock::now();
    for (int t = 0; t < clients; ++t)
        threads.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", port);
            // One connection is reused for the whole run, so the latencies are those of requests
            // and not of connecting.
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            // Each thread draws its own sequence, and the same one again in the next run.
            std::mt19937_64 random(static_cast<unsigned>(t) * 7919u + 1);
            Run& mine = each[static_cast<std::size_t>(t)];
            // The flag is looked at between requests, so a request under way is finished and
            // counted.
            while (!stop) {
                const auto s = Clock::now();
                const bool ok = request(c, random);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - s).count();
                if (ok)
                    mine.ms.push_back(ms);
                else
                    ++mine.failed;
            }
        });
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (std::thread& t : threads)
        t.join();
    Run all;
    // Taken after the joins, so the time includes the last requests still in flight; rates divide
    // by this and not by the time asked for.
    all.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (Run& r : each) {
        all.ms.insert(all.ms.end(), r.ms.begin(), r.ms.end());
        all.failed += r.failed;
    }
    return all;
}

void storeFigures(const std::string& kind, const Settings& s, const fs::path& dir) {
    // Declared before the server's Child, so it is destroyed after it and Redis outlives the
    // server that uses it.
    std::unique_ptr<Child> redis;
    // The limits are set far above what the load can reach, so that the store is measured and not
    // the rate limiting. With 32 clients the server gets 48 threads, more than there are
    // connections.
    std::vector<std::string> flags{
        "--no-verify",         "--threads",          std::to_string(s.clients + 16),
        "--scores-per-minute", "1000000000",         "--requests-per-second",
        "1000000000",          "--players-per-hour", "1000000000"};
    // For Redis the seeding time starts here too, so it includes starting the Redis process.
    const auto seedStart = Clock::now();
    if (kind == "redis") {
        const int port = freePort();
        redis = std::make_unique<Child>(
            std::vector<std::string>{"/usr/bin/redis-server", "--port", std::to_string(port), "--bind",
                                     "127.0.0.1", "--save", "", "--appendonly", "yes", "--appendfsync",
                                     "everysec", "--dir", dir.string()},
            dir / "redis.out");
        // The port refuses connections until Redis is up, and each refusal throws; that counts as
        // not ready yet. If Redis is still unreachable after the 10 seconds, the store's
        // constructor below throws, as it sends a PING of its own.
        waitFor(
            [&] {
                try {
                    server::RedisConnection c("127.0.0.1", port, std::chrono::milliseconds(200));
                    return c.command({"PING"}).text == "PONG";
                } catch (const std::exception&) {
                    return false;
                }
            },
            10);
        server::RedisScoreStore store("127.0.0.1", port, {});
        seed(store, s.players);
        flags.insert(flags.end(),
                     {"--redis", "redis://127.0.0.1:" + std::to_string(port), "--data", dir.string()});
    } else {
        fs::create_directories(dir / "data");
        // Lives only in this block, so it is gone before the server is started on the same data
        // directory.
        server::SqliteScoreStore store(dir / "data" / "leaderboard.sqlite3", {kBoard});
        seed(store, s.players);
        flags.insert(flags.end(), {"--data", (dir / "data").string()});
    }
    const double seeded = std::chrono::duration<double>(Clock::now() - seedStart).count();
    std::unique_ptr<Child> srv;
    const auto startAt = Clock::now();
    const int port = startServer(srv, dir, flags);
    if (!port) {
        std::cerr << "brickloft-load: the server did not start\n";
        return;
    }
    const double started = std::chrono::duration<double>(Clock::now() - startAt).count();
    const long players = s.players;
    // Each request picks a random seeded player and a score from 0 to 399, so many submissions do
    // not beat the held best. The replay can stay empty because verification is off.
    Run submits = hammer(port, s.clients, s.seconds, [players](httplib::Client& c, std::mt19937_64& r) {
        const long i = static_cast<long>(r() % static_cast<unsigned long>(players));
        const std::string body =
            nlohmann::json{{"board", kBoard}, {"score", static_cast<int>(r() % 400)}, {"replay", ""}}.dump();
        const auto res =
            c.Post("/v1/scores", {{"Authorization", "Bearer " + tokenOf(i)}}, body, "application/json");
        return res && res->status == 200;
    });
    Run top = hammer(port, s.clients / 2, s.seconds / 2, [](httplib::Client& c, std::mt19937_64&) {
        const auto res = c.Get((std::string("/v1/boards/") + kBoard + "/top?limit=10").c_str());
        return res && res->status == 200;
    });
    Run around =
        hammer(port, s.clients / 2, s.seconds / 2, [players](httplib::Client& c, std::mt19937_64& r) {
            // Ids are counted from 1 while tokenOf counts from 0, hence the shift: with a million
            // players this draws 1 to 1,000,000.
            const long id = 1 + static_cast<long>(r() % static_cast<unsigned long>(players));
            const auto res = c.Get(
                (std::string("/v1/boards/") + kBoard + "/around/" + std::to_string(id) + "?span=5").c_str());
            return res && res->status == 200;
        });
    std::printf("%-6s %ld players seeded in %.1f s, server up in %.2f s\n", kind.c_str(), players, seeded,
                started);
    std::printf("%-6s submissions (no verification): %.0f/s over %d clients (%ld refused or failed), p50 "
                "%.2f ms, p99 %.2f ms\n",
                kind.c_str(), static_cast<double>(submits.ms.size()) / submits.seconds, s.clients,
                submits.failed, percentile(submits.ms, 0.5), percentile(submits.ms, 0.99));
    std::printf("%-6s top-10:    %.0f/s, p50 %.2f ms, p99 %.2f ms (%ld failed)\n", kind.c_str(),
                static_cast<double>(top.ms.size()) / top.seconds, percentile(top.ms, 0.5),
                percentile(top.ms, 0.99), top.failed);
    std::printf("%-6s around-me: %.0f/s, p50 %.2f ms, p99 %.2f ms (%ld failed)\n", kind.c_str(),
                static_cast<double>(around.ms.size()) / around.seconds, percentile(around.ms, 0.5),
                percentile(around.ms, 0.99), around.failed);
    std::fflush(stdout);
    // Ends the server before `redis` goes out of scope.
    srv->stop(SIGTERM);
}

/// The CPU seconds and count of verifications the server's metrics report.
std::pair<double, double> verificationCpu(httplib::Client& c) {
    // With no answer the body is taken as empty and both figures stay 0.
    const auto res = c.Get("/metrics");
    double sum = 0, count = 0;
    std::istringstream in(res ? res->body : "");
    for (std::string line; std::getline(in, line);) {
        // The trailing space in the prefix keeps out longer metric names and the comment lines
        // that begin with a hash sign. From the space on, " 12.5" is read as 12.5, as stod skips
        // leading blanks.
        if (line.rfind("brickloft_verification_cpu_seconds_sum ", 0) == 0)
            sum = std::stod(line.substr(line.find(' ')));
        if (line.rfind("brickloft_verification_cpu_seconds_count ", 0) == 0)
            count = std::stod(line.substr(line.find(' ')));
    }
    return {sum, count};
}

void verificationFigures(const Settings& s, const fs::path& dir) {
    std::ifstream in(fs::path(BRICKLOFT_SOURCE_DIR) / "bench" / "reference-200.replay");
    const std::string replay(std::istreambuf_iterator<char>(in), {});
    const std::string body = nlohmann::json{{"board", kBoard}, {"score", 200}, {"replay", replay}}.dump();
    // Rate per worker in the first round, the yardstick for the later ones.
    double single = 0;
    for (int workers : s.workers) {
        // Each round starts with an empty directory and a new server, so neither stored data nor
        // metric totals carry over from the round before.
        fs::remove_all(dir / "verify");
        fs::create_directories(dir / "verify");
        std::unique_ptr<Child> srv;
        const int port =
            startServer(srv, dir / "verify",
                        {"--data", (dir / "verify").string(), "--accept-bot-sessions", "--workers",
                         std::to_string(workers), "--queue", "1000", "--scores-per-minute", "1000000000",
                         "--requests-per-second", "1000000000", "--players-per-hour", "1000"});
        httplib::Client c("127.0.0.1", port);
        // This server has no seeded players, so the bench registers one and uses the token it is
        // given in all threads.
        const auto made = c.Post("/v1/players", R"({"name":"Bench"})", "application/json");
        const std::string token = made ? nlohmann::json::parse(made->body).value("token", "") : "";
        // Requests per thread. With one thread per worker, 4 workers get 16 requests.
        const int each = 4;
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        threads.reserve(static_cast<std::size_t>(workers));
        std::atomic<int> answered{0};
        for (int t = 0; t < workers; ++t)
            threads.emplace_back([&] {
                httplib::Client own("127.0.0.1", port);
                // The answer comes only after the replay has been verified, which can take longer
                // than the client's default limit.
                own.set_read_timeout(120, 0);
                for (int i = 0; i < each; ++i) {
                    const auto r = own.Post("/v1/scores", {{"Authorization", "Bearer " + token}}, body,
                                            "application/json");
                    if (r && r->status == 422) ++answered; // the reference run is still going at its end
                }
            });
        for (std::thread& t : threads)
            t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Read after the joins and before the server is stopped, since the totals are fetched from
        // the running process.
        const auto [cpu, count] = verificationCpu(c);
        const double rate = answered / seconds;
        if (workers == s.workers.front()) single = rate / workers;
        // The last figure is the scaling: at 2.0 per second with one worker and 7.2 with four, it
        // is 7.2 / (2.0 * 4) = 0.90. A zero count or baseline prints 0 instead of dividing by it.
        std::printf(
            "verify %d worker%s: %.2f verifications/s (%d of %d), %.3f s CPU each, %.2fx per worker of one\n",
            workers, workers == 1 ? " " : "s", rate, answered.load(), workers * each, count ? cpu / count : 0,
            single > 0 ? rate / (single * workers) : 0);
        std::fflush(stdout);
        srv->stop(SIGTERM);
    }
}

} // namespace

int main(int argc, char** argv) {
    Settings s;
    // Flags come in pairs with their values; a last flag without a value is not read, and an
    // unknown pair is passed over.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--players") s.players = std::stol(value);
        if (flag == "--seconds") s.seconds = std::stod(value);
        if (flag == "--clients") s.clients = std::stoi(value);
        if (flag == "--stores") s.stores = value == "none" ? "" : value;
        if (flag == "--workers" && value == "none") {
            s.workers.clear();
        } else if (flag == "--workers") {
            // The defaults must go first, or the listed counts would be added after 1, 2 and 4.
            s.workers.clear();
            std::istringstream list(value);
            for (std::string w; std::getline(list, w, ',');)
                s.workers.push_back(std::stoi(w));
        }
    }
    // Writing to a connection the server has closed would otherwise kill this process; ignored, it
    // becomes a failed request.
    std::signal(SIGPIPE, SIG_IGN);
    // The process id keeps runs at the same time out of each other's directories.
    const fs::path dir = fs::temp_directory_path() / ("brickloft-load-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::istringstream stores(s.stores);
    for (std::string kind; std::getline(stores, kind, ',');) {
        fs::create_directories(dir / kind);
        storeFigures(kind, s, dir / kind);
    }
    if (!s.workers.empty()) verificationFigures(s, dir);
    fs::remove_all(dir);
    return 0;
}
