// One number for the state of the game at a frame: replays compare it with the recording's.
#pragma once

#include <cstdint>

namespace engine {
class World;
}

/// Folds what a player could see differ into one 64-bit hash: the frame, the random source, the
/// scene and page, the controller's run (score, combo, widths, the swinging tile), coins and best,
/// the adverts shown, and where every root object of the game scene is (the tower, the rubble).
/// Equal runs give equal digests; one bit of difference anywhere in these almost surely does not.
/// Allocates nothing.
class GameStateDigest {
public:
    static std::uint64_t of(engine::World& world);
};
