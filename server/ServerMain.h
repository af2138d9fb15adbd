// brickloft-server from its options to its exit code.
#pragma once

#include <iosfwd>

#include "ServerOptions.h"

namespace server {

/// Opens the store, starts the verification pool and the HTTP front, prints "listening on
/// http://HOST:PORT" on `out` once it serves, and runs until SIGTERM or SIGINT: then it stops
/// accepting, answers what is in flight and returns 0. 1 when the store, the config or the
/// address cannot be had (the reason on stderr).
int runServer(const ServerOptions& options, std::ostream& out);

} // namespace server
