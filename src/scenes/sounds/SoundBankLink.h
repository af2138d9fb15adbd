// Hands the synthesised sounds to the scene's sound players when the scene comes to life.
#pragma once

#include "engine/scene/Component.h"

namespace PW {

/// Sits on the named-sound manager's node, after the manager. The game scene is built in the
/// background while the logo plays, long before its sounds are needed; the bank is made meanwhile
/// on a thread of its own, and this waits for it only when the scene wakes (a defined frame, so
/// headless runs and replays stay the same) and fills the effect table, the coin pool, the music
/// slot and the named sounds from it, before any of them starts or plays.
class SoundBankLink : public engine::Behaviour<SoundBankLink> {
public:
    void awake() override;
};

} // namespace PW
