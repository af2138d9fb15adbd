// One verification in a process of its own: the server started again in its worker mode.
#pragma once

#include <string>

#include "verify/VerifyResult.h"

namespace server {

class WorkerProcess {
public:
    /// `program`: the server's own executable (/proc/self/exe, read once at start).
    WorkerProcess(std::string program, VerifyLimits limits);

    /// Starts a worker, gives it `replay` on its stdin, waits for its answer (killing it past a
    /// wall-clock deadline of a few times its CPU budget) and reaps it. Its CPU time is in the result.
    VerifyResult verify(const std::string& replay) const;

private:
    std::string m_program;
    VerifyLimits m_limits;
};

} // namespace server
