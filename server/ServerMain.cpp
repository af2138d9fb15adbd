// runServer: the server's parts, made and ended in order; signals read on a thread of their own.
#include "ServerMain.h"

#include <climits>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <thread>
#include <unistd.h>

#include "api/ApiServer.h"
#include "engine/platform/DataDirLock.h"
#include "store/RedisScoreStore.h"
#include "store/SqliteScoreStore.h"
#include "store/StoreError.h"
#include "verify/VerificationPool.h"
#include "verify/WorkerProcess.h"

namespace server {

namespace {

/// SIGTERM and SIGINT blocked in every thread made after this, and waited for by one thread.
class QuitWatch {
public:
    QuitWatch() {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGTERM);
        sigaddset(&m_set, SIGINT);
        sigaddset(&m_set, SIGUSR1); // our own wake-up, when the server ends for another reason
        // New threads inherit the signal mask, so this object has to exist before the pool's and
        // the HTTP front's threads are made. Otherwise SIGTERM could reach one of them with its
        // default action and end the process at once, without the orderly stop.
        pthread_sigmask(SIG_BLOCK, &m_set, nullptr);
        // A client that hangs up under a write must not end the process.
        std::signal(SIGPIPE, SIG_IGN);
    }
    /// Calls `onQuit` on the watching thread when a quit signal arrives.
    void start(std::function<void()> onQuit) {
        m_thread = std::thread([this, onQuit = std::move(onQuit)] {
            int signal = 0;
            sigwait(&m_set, &signal);
            // The wait is not repeated: the first signal of the set ends this thread, whichever it
            // is.
            if (signal != SIGUSR1) onQuit();
        });
    }
    ~QuitWatch() {
        // No thread exists when runServer returned before start(), for example because the store
        // did not open. Where there is one, it may still sit in sigwait, and a join without the
        // wake-up would then hang.
        if (m_thread.joinable()) {
            pthread_kill(m_thread.native_handle(), SIGUSR1);
            m_thread.join();
        }
    }

private:
    sigset_t m_set;
    std::thread m_thread;
};

// Follows the link Linux keeps to the running binary, so the result does not depend on argv[0],
// PATH or the working directory. Empty when the link cannot be read.
std::string ownExecutable() {
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

// Redis wins when both stores are given, and then no lock is taken. For SQLite the lock is handed
// to the caller, who must hold it for as long as the store is open.
std::unique_ptr<ScoreStore> openStore(const ServerOptions& options,
                                      std::optional<engine::DataDirLock>& lock) {
    if (!options.redisHost.empty())
        return std::make_unique<RedisScoreStore>(options.redisHost, options.redisPort, options.boards);
    lock = engine::DataDirLock::acquire(options.dataDir);
    // Tested before held(), so that a directory in use is reported with its holder and other
    // trouble with the lock's own text.
    if (lock->state() == engine::DataDirLock::State::HeldElsewhere)
        throw StoreError(options.dataDir + " is in use by process " + std::to_string(lock->holderPid()));
    if (!lock->held()) throw StoreError("cannot use " + options.dataDir + ": " + lock->problem());
    return std::make_unique<SqliteScoreStore>(std::filesystem::path(options.dataDir) / "leaderboard.sqlite3",
                                              options.boards);
}

ApiSettings apiSettings(const ServerOptions& o) {
    ApiSettings s;
    s.boards = o.boards;
    s.allowedOrigins = o.allowedOrigins;
    s.promoDir = o.promoDir;
    s.siteDir = o.siteDir;
    // With dataDir "data" and keepRefused 5 this is "data/refused"; with 0 it stays unset and
    // ApiServer keeps nothing.
    if (o.keepRefused > 0) s.refusedDir = (std::filesystem::path(o.dataDir) / "refused").string();
    s.keepRefused = o.keepRefused;
    s.threads = o.threads;
    s.maxReplayBytes = o.limits.maxReplayBytes;
    s.scoresPerMinute = o.scoresPerMinute;
    s.requestsPerSecond = o.requestsPerSecond;
    s.playersPerHour = o.playersPerHour;
    s.trustProxy = o.trustProxy;
    return s;
}

} // namespace

int runServer(const ServerOptions& options, std::ostream& out) {
    QuitWatch quit;
    std::optional<ConfigDocument> config;
    if (!options.configFile.empty()) {
        std::string error;
        config = ConfigDocument::load(options.configFile, error);
        if (!config) {
            std::cerr << "brickloft-server: " << error << "\n";
            return 1;
        }
    }
    // Declared before `store`, so on an early return too the store is destroyed first and the lock
    // after it.
    std::optional<engine::DataDirLock> lock;
    std::unique_ptr<ScoreStore> store;
    try {
        store = openStore(options, lock);
    } catch (const StoreError& e) {
        std::cerr << "brickloft-server: " << e.what() << "\n";
        return 1;
    }
    std::unique_ptr<VerificationPool> pool;
    if (options.verify) {
        // hardware_concurrency() may answer 0 when the count is unknown; the max still gives one
        // worker.
        const int workers = options.workers > 0
                                ? options.workers
                                : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
        auto worker = std::make_shared<WorkerProcess>(ownExecutable(), options.limits);
        // The closure holds a shared_ptr, so the one WorkerProcess lives as long as any copy of
        // the function does.
        pool = std::make_unique<VerificationPool>(
            workers, options.queue, [worker](const std::string& replay) { return worker->verify(replay); });
    } else {
        std::cerr
            << "brickloft-server: --no-verify: scores are ranked as claimed (for storage benchmarks only)\n";
    }
    ApiServer api(apiSettings(options), *store, pool.get(), std::move(config));
    // For port 0 the system picks a free one, which is why the line printed below uses this number
    // and not options.port.
    const int port = api.bind(options.host, options.port);
    if (port < 0) {
        std::cerr << "brickloft-server: cannot listen on " << options.host << ":" << options.port << "\n";
        return 1;
    }
    quit.start([&api] { api.stop(); });
    out << "listening on http://" << options.host << ":" << port << std::endl;
    // Blocks this thread until the watching thread calls stop().
    const bool served = api.serve();
    // The front has answered everything it took; the pool and the store finish behind it.
    pool.reset();
    store.reset();
    return served ? 0 : 1;
}

} // namespace server
