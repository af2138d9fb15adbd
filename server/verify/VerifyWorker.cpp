// VerifyWorker: the session played through the same GameHost the game runs, with nothing
// reaching outside the process.
#include "verify/VerifyWorker.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "GameHost.h"
#include "ReplayOptions.h"
#include "engine/host/EngineLoop.h"
#include "engine/net/ManualWebRequests.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/runtime/Log.h"
#include "verify/RunEndWatcher.h"
#include "verify/SessionCheck.h"

namespace server {

namespace {

// Replays a submitted session inside a worker process and reports what it proves. main turns the
// name and value pairs built by arguments into limits, caps the process, reads the replay from
// stdin and hands it to play; the VerifyResult leaves through resultLine, and fromLine rebuilds it
// on the server's side. The caps go on before any input is read, so reading and parsing count
// against them too. A replay that is too long, unreadable or does not play as recorded ends as
// Refused with a reason.
VerifyResult refused(std::string reason) {
    VerifyResult r;
    r.outcome = VerifyResult::Outcome::Refused;
    r.reason = std::move(reason);
    return r;
}

void limitSelf(double cpuSeconds, std::size_t memoryMegabytes) {
    // The parent dies: so does the verification (a server killed mid-flight leaves no worker).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that dies after the prctl call. If the server was
    // already gone by then, the worker has been handed to process 1 and has to leave by itself.
    if (getppid() == 1) _exit(1);
    // Rounds up to whole seconds, which is all RLIMIT_CPU takes, and never below one: 2.5 becomes
    // 3, 3.0 stays 3, 0.2 becomes 1.
    const auto cpu = static_cast<rlim_t>(cpuSeconds < 1 ? 1 : cpuSeconds + 0.999);
    const rlimit cpuLimit{cpu, cpu + 1}; // SIGXCPU at the budget, SIGKILL a second later
    setrlimit(RLIMIT_CPU, &cpuLimit);
#ifndef __SANITIZE_ADDRESS__
    // The sanitizers reserve terabytes of address space up front; only a plain build is capped.
    const rlim_t bytes = static_cast<rlim_t>(memoryMegabytes) << 20;
    // 512 megabytes become 512 << 20 = 536870912 bytes. An allocation past the cap fails, and
    // operator new reports it as the std::bad_alloc that main catches around play.
    const rlimit memory{bytes, bytes};
    setrlimit(RLIMIT_AS, &memory);
#else
    (void)memoryMegabytes;
#endif
}

// Reads until the writer closes its end. The cap is tested after each append, so text of exactly
// `cap` bytes passes, and a longer one is cut off at most one buffer past it with `tooLong` set.
std::string readAll(int fd, std::size_t cap, bool& tooLong) {
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Zero is end of input; an error other than EINTR ends the text at the same place.
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > cap) {
            tooLong = true;
            break;
        }
    }
    return text;
}

} // namespace

// Names and values alternate, and main matches the names literally: a name changed here has to
// change there as well.
std::vector<std::string> VerifyWorker::arguments(const VerifyLimits& limits) {
    return {"--max-frames",          std::to_string(limits.maxFrames),
            "--max-replay-bytes",    std::to_string(limits.maxReplayBytes),
            "--verify-cpu-seconds",  std::to_string(limits.cpuSeconds),
            "--memory-mb",           std::to_string(limits.memoryMegabytes),
            "--accept-bot-sessions", limits.acceptBotSessions ? "1" : "0"};
}

// Rejects before it builds anything: parsing, the session check and the options all come before
// the GameHost, so a bad replay costs no simulation.
VerifyResult VerifyWorker::play(const std::string& replayText, const VerifyLimits& limits) {
    std::string error;
    const auto file = engine::ReplayFile::parse(replayText, error);
    if (!file) return refused("the replay cannot be read: " + error);
    if (std::string problem = SessionCheck::problem(*file, limits); !problem.empty()) return refused(problem);
    CommandLine options;
    options.headless = true;
    options.replay = "(the submitted session)";
    if (!ReplayOptions::apply(*file, options, error)) return refused("the replay cannot be played: " + error);

    // Nothing leaves the process: no request is answered, no address is opened.
    engine::ManualWebRequests offline;
    engine::RecordingUrlOpener noOpener;
    RunEndWatcher watcher;
    VerifyResult result;
    {
        GameHost host(options, {.webRequests = &offline, .urlOpener = &noOpener}, {.replay = &*file});
        host.loop().addSystem(watcher);
        host.addBotsIfAsked();
        host.run(options.frames);
        host.endSession();
        // The player is reached through the host, so the verdict, problem text and frame numbers
        // have to be copied into `result` before the block ends.
        const engine::ReplayPlayer& player = *host.replayPlayer();
        switch (player.verdict()) {
        case engine::ReplayPlayer::Verdict::Matched:
            result.outcome = VerifyResult::Outcome::Played;
            result.endedRuns = watcher.endedRuns();
            break;
        case engine::ReplayPlayer::Verdict::Diverged:
            result = refused("the session does not play as recorded: " + player.problem());
            break;
        case engine::ReplayPlayer::Verdict::Stopped:
        // Still Playing once run has returned means the recording was not played to its end, so it
        // is refused just like Stopped.
        case engine::ReplayPlayer::Verdict::Playing:
            result = refused("the session stopped at frame " + std::to_string(player.frame()) + " of " +
                             std::to_string(player.frames()));
            break;
        }
        host.loop().removeSystem(watcher);
    }
    return result;
}

std::string VerifyWorker::resultLine(const VerifyResult& result) {
    nlohmann::json line;
    line["outcome"] = result.outcome == VerifyResult::Outcome::Played    ? "played"
                      : result.outcome == VerifyResult::Outcome::Refused ? "refused"
                                                                         : "failed";
    line["runs"] = result.endedRuns;
    line["reason"] = result.reason;
    // dump without an indent escapes line breaks inside strings, so the result stays on one line
    // whatever the reason holds.
    return line.dump() + "\n";
}

VerifyResult VerifyWorker::fromLine(const std::string& line) {
    VerifyResult r;
    // With exceptions turned off, text that is empty or cut short comes back as a discarded value,
    // which the next test turns into a reason.
    const auto doc = nlohmann::json::parse(line, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("outcome")) {
        r.reason = "the verification gave no answer";
        return r;
    }
    const std::string outcome = doc.value("outcome", "");
    // An outcome word that is neither of the two known ones counts as Failed.
    r.outcome = outcome == "played"    ? VerifyResult::Outcome::Played
                : outcome == "refused" ? VerifyResult::Outcome::Refused
                                       : VerifyResult::Outcome::Failed;
    r.reason = doc.value("reason", "");
    if (doc.contains("runs") && doc["runs"].is_array())
        for (const auto& s : doc["runs"])
            if (s.is_number_integer()) r.endedRuns.push_back(s.get<std::int64_t>());
    return r;
}

int VerifyWorker::main(const std::vector<std::string>& args) {
    VerifyLimits limits;
    // Steps through pairs; a last name without a value is passed over, unknown names are ignored,
    // and a limit that is not given keeps its default.
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& name = args[i];
        const std::string& value = args[i + 1];
        if (name == "--max-frames") limits.maxFrames = std::stoull(value);
        if (name == "--max-replay-bytes") limits.maxReplayBytes = std::stoull(value);
        if (name == "--verify-cpu-seconds") limits.cpuSeconds = std::stod(value);
        if (name == "--memory-mb") limits.memoryMegabytes = std::stoull(value);
        if (name == "--accept-bot-sessions") limits.acceptBotSessions = value == "1";
    }
    limitSelf(limits.cpuSeconds, limits.memoryMegabytes);
    bool tooLong = false;
    const std::string text = readAll(STDIN_FILENO, limits.maxReplayBytes, tooLong);
    VerifyResult result;
    if (tooLong) {
        result = refused("the replay is larger than " + std::to_string(limits.maxReplayBytes) + " bytes");
    } else {
        try {
            result = play(text, limits);
        } catch (const std::bad_alloc&) {
            result = refused("the session needs more memory than a verification may have");
        }
    }
    const std::string line = resultLine(result);
    const ssize_t written = write(kResultFd, line.data(), line.size());
    // A short or failed write gives exit code 1, and WorkerProcess::verify then reports a failure
    // without reading the answer.
    return written == static_cast<ssize_t>(line.size()) ? 0 : 1;
}

} // namespace server
