// When a part's trigger or sound cue fires: by its timer, when the part ends, or by its movement.
#pragma once

#include <cstdint>

enum class TRIGGER : std::int32_t { Time = 0, End = 1, Move = 2 };
