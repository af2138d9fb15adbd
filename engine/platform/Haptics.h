// A short vibration of what the player holds: a phone's motor or a gamepad's rumble.
#pragma once

namespace engine {

/// Main thread. A pulse replaces one still running (as phones and gamepads do); a platform with
/// nothing to vibrate does nothing.
class Haptics {
public:
    virtual ~Haptics() = default;
    /// One pulse of `milliseconds` at `strength` (0 to 1; a phone's motor knows only on and off).
    virtual void pulse(float strength, int milliseconds) = 0;
};

} // namespace engine
