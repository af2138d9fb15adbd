// How an app-services task ended, as its continuation is told.
#pragma once

#include <cstdint>

namespace engine {

enum class ServiceTaskState : std::uint8_t { Completed, Faulted, Cancelled };

} // namespace engine
