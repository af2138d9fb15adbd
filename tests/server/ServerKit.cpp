// ServerKit: processes, requests and the recorded session of the server tests.
#include "server/ServerKit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "GameHost.h"
#include "engine/host/EngineLoop.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/replay/ReplayWriter.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "game/TheStack.h"
#include "store/RedisConnection.h"
#include "verify/RunEndWatcher.h"

namespace server_kit {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
// Numbers the recordings of this process. Together with the process id it keeps the temporary file
// names apart, also between test processes running side by side.
int s_recorded = 0;
}

// Binding to port 0 lets the system choose, and getsockname then reads the choice back. Gives 0
// when a step fails, including socket(), whose -1 makes bind() fail too.
int freeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    // The socket has to be closed before the port is handed on, or the process meant to use it
    // could not bind it.
    close(fd);
    return port;
}

// The port is picked first because both the arguments and url() need it. The folder must exist
// before redis-server starts, as it changes into --dir. A server that does not come up raises
// nothing here; ready() stays false.
RedisProcess::RedisProcess(const fs::path& dir) : m_port(freeLoopbackPort()) {
    fs::create_directories(dir);
    m_process = std::make_unique<test_support::ChildProcess>(
        "/usr/bin/redis-server",
        std::vector<std::string>{"--port", std::to_string(m_port), "--bind", "127.0.0.1", "--save", "",
                                 "--appendonly", "no", "--dir", dir.string(), "--protected-mode", "yes"},
        dir, "redis");
    m_ready = test_support::waitUntil(
        [&] {
            // Until redis listens, the attempt throws. That counts as "not yet", and the next
            // round tries with a new connection.
            try {
                server::RedisConnection c("127.0.0.1", m_port, 200ms);
                return c.command({"PING"}).text == "PONG";
            } catch (const std::exception&) {
                return false;
            }
        },
        10s);
}

// Passes port 0, so the server picks its own port, and learns the number from what the server
// prints. If that line never comes, the port stays 0 and ready() is false.
ServerProcess::ServerProcess(const fs::path& dir, const std::string& name,
                             const std::vector<std::string>& flags) {
    fs::create_directories(dir);
    std::vector<std::string> args{"--listen", "127.0.0.1:0"};
    args.insert(args.end(), flags.begin(), flags.end());
    m_process = std::make_unique<test_support::ChildProcess>(BRICKLOFT_SERVER_BINARY, args, dir, name);
    const std::string prefix = "listening on http://127.0.0.1:";
    test_support::waitUntil(
        [&] {
            const std::string out = m_process->out();
            const std::size_t at = out.find(prefix);
            // The line is read only once its newline is there. Output can arrive in pieces, and
            // "...:48" of "...:48123" would otherwise be taken as port 48.
            if (at != std::string::npos && out.find('\n', at) != std::string::npos)
                m_port = std::stoi(out.substr(at + prefix.size()));
            // A server that has already exited will print nothing more, so the wait ends at once
            // instead of after 20 seconds.
            return m_port > 0 || m_process->wait(0ms).has_value();
        },
        20s);
}

std::unique_ptr<httplib::Client> ServerProcess::client() const {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", m_port);
    // A score is answered only after its replay has been played through, so reading may take long.
    c->set_read_timeout(60, 0);
    return c;
}

namespace {
Reply reply(const httplib::Result& r) {
    Reply out;
    // No answer at all leaves the status at 0, which differs from every HTTP status; callers can
    // treat a dead server like any other failure.
    if (!r) return out;
    out.status = r->status;
    out.text = r->body;
    out.headers = r->headers;
    // Parsing without exceptions marks bad text as discarded, and that mark is then turned into a
    // plain null.
    out.body = nlohmann::json::parse(r->body, nullptr, false);
    if (out.body.is_discarded()) out.body = nullptr;
    return out;
}
} // namespace

Reply get(httplib::Client& c, const std::string& path, const httplib::Headers& headers) {
    return reply(c.Get(path.c_str(), headers));
}

Reply post(httplib::Client& c, const std::string& path, const std::string& body, const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return reply(c.Post(path.c_str(), headers, body, "application/json"));
}

std::string newPlayer(httplib::Client& c, const std::string& name) {
    const Reply r = post(c, "/v1/players", nlohmann::json{{"name", name}}.dump());
    EXPECT_EQ(r.status, 201) << r.text;
    // A failed request gives an empty token, and post() sends no Authorization header for one.
    return r.status == 201 ? r.body.value("token", "") : "";
}

std::string scoreBody(const std::string& board, long long score, const std::string& replay) {
    return nlohmann::json{{"board", board}, {"score", score}, {"replay", replay}}.dump();
}

Session recordTappedSession(CommandLine options, const std::function<bool()>& ready) {
    const fs::path file = fs::path(::testing::TempDir()) / ("server_session_" + std::to_string(getpid()) +
                                                            "_" + std::to_string(++s_recorded) + ".replay");
    std::string error;
    auto writer = engine::ReplayWriter::open(file, error);
    EXPECT_TRUE(writer) << error;
    Session s;
    engine::MemoryPreferenceStore prefs;
    options.headless = true;
    {
        engine::LogCapture log;
        GameHost host(options, {.prefs = &prefs}, {.record = writer.get()});
        server::RunEndWatcher runEnds;
        // The loop refers to the watcher, which is a local destroyed before the host, so it has to
        // be removed again before this block ends.
        host.loop().addSystem(runEnds);
        // The home page is up by frame 150: the first tap starts a run, the next ones drop tiles
        // until one misses; a tap on the lose page starts the next run.
        host.run(149);
        const auto until = std::chrono::steady_clock::now() + 30s;
        // With no `ready` this loop is skipped. Otherwise the game keeps ticking so that it can
        // take in the answers, and these extra frames become part of the recording.
        while (ready && !ready() && std::chrono::steady_clock::now() < until) {
            host.tick();
            std::this_thread::sleep_for(200us);
        }
        EXPECT_TRUE(!ready || ready()) << "the session's answers never came";
        // Frames counted from the first tap. Without waiting, 149 frames have passed, so entry 0
        // falls on frame 150 and entry 50, the first drop, on frame 200.
        const std::vector<int> taps{0, 50, 90, 130, 170, 210, 250};
        for (int frame = 0; frame < 450; ++frame) {
            if (std::find(taps.begin(), taps.end(), frame) != taps.end())
                engine::Input::injectTap({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.3f});
            host.tick();
        }
        // The state is read before endSession(), while the second run still stands. Without a
        // stack the session counts as not going, with score 0.
        const TheStack* stack = TheStack::instance.get();
        s.going = stack && !stack->Dead();
        s.goingScore = stack ? stack->Score() : 0;
        s.endedRuns = runEnds.endedRuns();
        EXPECT_EQ(host.endSession(), 0);
        host.loop().removeSystem(runEnds);
    }
    engine::Log::setEnabled(true);
    // The writer lets go of the file before it is read back; until then its last part might not be
    // on disk.
    writer.reset();
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    s.replay = text.str();
    fs::remove(file);
    return s;
}

const Session& tappedSession() {
    // Recorded on the first call and kept until the process ends, so callers may hold the
    // reference.
    static const Session session = recordTappedSession({});
    return session;
}

} // namespace server_kit
