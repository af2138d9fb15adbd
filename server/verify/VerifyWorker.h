// The verification process: reads one replay on stdin, plays it headless, writes what it found.
#pragma once

#include <iosfwd>
#include <string>

#include "verify/VerifyResult.h"

namespace server {

/// The server starts itself again in this mode for each verification (the game keeps
/// process-wide state, so each session gets a process of its own): it limits its own CPU time
/// and memory, dies with the server, plays the session through the game host and writes one JSON
/// line to file descriptor 3.
class VerifyWorker {
public:
    static constexpr const char* kFlag = "--verify-worker";
    static constexpr int kResultFd = 3;

    /// The worker's arguments for `limits` (after kFlag).
    static std::vector<std::string> arguments(const VerifyLimits& limits);
    /// Runs the worker mode with the arguments after kFlag; the process's exit code.
    static int main(const std::vector<std::string>& args);

    /// Plays `replayText` in this process (the worker's work, without its limits): what it proves.
    static VerifyResult play(const std::string& replayText, const VerifyLimits& limits);
    /// The result line the worker writes, and the server's reading of it.
    static std::string resultLine(const VerifyResult& result);
    static VerifyResult fromLine(const std::string& line);
};

} // namespace server
