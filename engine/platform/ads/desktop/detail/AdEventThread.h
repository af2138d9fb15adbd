// The background thread a local ad network raises its events on.
#pragma once

#include "engine/runtime/TaskThread.h"

namespace engine {

/// The ad networks' events come from a plain task thread; the name says what it is used for.
using AdEventThread = TaskThread;

} // namespace engine
