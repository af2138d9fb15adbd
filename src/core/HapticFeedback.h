// The game's vibrations: a short pulse on a perfect drop, a longer one when a run is lost, and the
// player's switch that silences both.
#pragma once

namespace engine {
class Haptics;
}

/// Process-wide, like the sound switches: the host installs the platform's haptics (a phone's
/// motor, the gamepads' rumble) with the game, and the switch is restored from "HAPTICS" then.
class HapticFeedback {
public:
    /// A tick under the finger: a perfect drop should feel crisp, not buzz.
    static constexpr float PERFECT_STRENGTH = 0.4f;
    static constexpr int PERFECT_MS = 18;
    /// The tower giving way: long and strong enough to tell apart from any perfect drop.
    static constexpr float MISS_STRENGTH = 1.0f;
    static constexpr int MISS_MS = 280;

    /// Vibrations on (the settings bar's switch).
    static inline bool ON = true;

    /// `device` (not owned; null: nothing vibrates) until the next Install; reads the switch.
    static void Install(engine::Haptics* device);
    /// The switch, stored under "HAPTICS"; switching on gives a perfect drop's tick as a sample.
    static void SetOn(bool on);

    static void Perfect();
    static void Miss();

private:
    static void pulse(float strength, int milliseconds);
    static inline engine::Haptics* s_device = nullptr;
};
