// WorkerProcess: posix_spawn, two pipes and poll; the child's limits are its own (VerifyWorker).
#include "verify/WorkerProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "verify/VerifyWorker.h"

// Runs one verification in a child process and turns its end into a VerifyResult. verify opens two
// pipes, spawn starts the program in worker mode on their far ends, and exchange feeds the replay
// in while collecting the answer. The child is then reaped, and its exit status together with
// whether it answered in time decides between the worker's own result, a refusal and a failure.
// The parent has to close its copies of the child's pipe ends before exchange, or neither side
// would see the other one close.
extern char** environ;

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// Owns both ends of a pipe. -1 marks an end that is closed or was never opened, so closing twice
// does nothing and a failed pipe2 shows as read < 0.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        // Close-on-exec keeps these descriptors out of other children started at the same time;
        // the copies that spawn makes with dup2 do not carry the flag.
        if (pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() {
        if (read >= 0) close(read);
        read = -1;
    }
    void closeWrite() {
        if (write >= 0) close(write);
        write = -1;
    }
};

VerifyResult failed(std::string reason) {
    VerifyResult r;
    r.outcome = VerifyResult::Outcome::Failed;
    r.reason = std::move(reason);
    return r;
}

pid_t spawn(const std::string& program, const std::vector<std::string>& args, const Pipe& in,
            const Pipe& out) {
    std::vector<std::string> argvText{program, VerifyWorker::kFlag};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(argvText.size() + 1);
    // argv points into the strings of argvText, which therefore must not change or go away before
    // posix_spawn has returned.
    for (std::string& a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin is set first because in.read may itself be descriptor 3, which the next action
    // overwrites.
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write, VerifyWorker::kResultFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Nothing else of the server (client sockets, the store's files) reaches the worker.
    posix_spawn_file_actions_addclosefrom_np(&actions, VerifyWorker::kResultFd + 1);
    // The server's threads block the quit signals and ignore SIGPIPE: the worker starts plain.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // An empty mask unblocks every signal in the child, and SIGPIPE goes back to its default
    // action, since an ignored signal would stay ignored across exec.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly; pid is meaningful only when that is 0.
    return rc == 0 ? pid : -1;
}

/// Feeds `replay` to the worker and reads its answer until it closes, or until `deadline`.
bool exchange(Pipe& in, Pipe& out, const std::string& replay, Clock::time_point deadline,
              std::string& answer) {
    // A blocking write to a full pipe would hold up this loop, and with it both the reading of the
    // answer and the deadline.
    fcntl(in.write, F_SETFL, O_NONBLOCK);
    std::size_t sent = 0;
    // Closing the write end is how the worker learns that the replay is complete, so an empty
    // replay has to close it at once.
    if (replay.empty()) in.closeWrite();
    char buf[4096];
    for (;;) {
        pollfd fds[2] = {{out.read, POLLIN, 0}, {in.write, POLLOUT, 0}};
        // Once the input is closed only the first entry is polled, which is why the answer pipe
        // comes first.
        const int count = in.write >= 0 ? 2 : 1;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Worked out anew on each pass, so interrupted or brief polls do not stretch the deadline.
        // Less than a millisecond left counts as none.
        if (left <= 0) return false;
        if (poll(fds, count, static_cast<int>(left)) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            // May take only part of the rest; `sent` remembers where the next pass goes on.
            const ssize_t n = write(in.write, replay.data() + sent, replay.size() - sent);
            if (n > 0) sent += static_cast<std::size_t>(n);
            if (n < 0 && errno != EAGAIN && errno != EINTR) in.closeWrite(); // it stopped reading
            if (sent == replay.size()) in.closeWrite();
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = read(out.read, buf, sizeof buf);
            if (n > 0) answer.append(buf, static_cast<std::size_t>(n));
            // End of file means the worker has closed its end, by finishing or by dying; the exit
            // status tells verify which.
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return true;
            // Bounds what a worker can make the server hold in memory.
            if (answer.size() > 65536) return true;
        }
    }
}

} // namespace

WorkerProcess::WorkerProcess(std::string program, VerifyLimits limits)
    : m_program(std::move(program)), m_limits(limits) {}

VerifyResult WorkerProcess::verify(const std::string& replay) const {
    Pipe in;
    Pipe out;
    if (in.read < 0 || out.read < 0) return failed("no pipe for a verification worker");
    const pid_t pid = spawn(m_program, VerifyWorker::arguments(m_limits), in, out);
    if (pid < 0) return failed("no verification worker could be started");
    in.closeRead();
    out.closeWrite();
    // CPU time runs at most as fast as wall time; a worker kept from the CPU by a busy machine gets
    // a few times its budget before it is given up.
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<long>(m_limits.cpuSeconds * 3000 + 5000));
    std::string answer;
    const bool answered = exchange(in, out, replay, deadline, answer);
    // Without the kill, the wait below could last as long as the worker does.
    if (!answered) kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    // Reaps the child, so no zombie remains, and fetches the CPU time of this child alone.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    VerifyResult result;
    // SIGXCPU is the soft CPU limit. SIGKILL counts as the hard one only if the exchange finished,
    // because otherwise the signal may be the one sent above; that case falls through to the
    // time-out.
    if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || (WTERMSIG(status) == SIGKILL && answered))) {
        result.outcome = VerifyResult::Outcome::Refused;
        result.reason = "the session needs more than the " +
                        std::to_string(static_cast<int>(m_limits.cpuSeconds)) +
                        " s of CPU time a verification may take";
    } else if (!answered) {
        result = failed("the verification took too long");
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        result = VerifyWorker::fromLine(answer);
    } else {
        result = failed(WIFSIGNALED(status)
                            ? std::string("the verification worker died of ") + strsignal(WTERMSIG(status))
                            : "the verification worker failed");
    }
    // Set last, because each branch above may have replaced the whole result.
    result.cpuSeconds = cpu;
    return result;
}

} // namespace server
