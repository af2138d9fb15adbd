// What playing a submitted session again found out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace server {

struct VerifyResult {
    enum class Outcome {
        Played,  ///< the session played as recorded; `endedRuns` holds its runs' final scores
        Refused, ///< the replay proves nothing (`reason` says why): another build, damaged, too long...
        Failed,  ///< the verification itself broke (the worker died): nobody's fault, try again
    };
    Outcome outcome = Outcome::Failed;
    std::vector<std::int64_t> endedRuns;
    std::string reason;
    double cpuSeconds = 0;
};

/// The limits a verification runs under.
struct VerifyLimits {
    std::uint64_t maxFrames = 216'000; ///< an hour of play at 60 frames a second
    std::size_t maxReplayBytes = 4u << 20;
    double cpuSeconds = 10;
    std::size_t memoryMegabytes = 1024;
    bool acceptBotSessions = false; ///< sessions the autoplay bot played (benchmarks, tests)
};

} // namespace server
