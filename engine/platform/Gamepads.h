// The game controllers that are plugged in, opened as they arrive and closed as they leave.
#pragma once

#include <cstdint>
#include <vector>

// SDL's own name for the type, declared here to keep SDL's headers out of the game's files.
struct _SDL_GameController; // NOLINT(bugprone-reserved-identifier)

namespace engine {

/// Starts SDL's game-controller subsystem. SDL announces every controller that is already plugged
/// in with the same "added" event as one plugged in later, so feeding it each poll's added and
/// removed lists is all it takes for a controller to work the moment it arrives. Without the
/// subsystem (a platform that has none) it stays empty and every call does nothing.
class Gamepads {
public:
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// Opens the controllers at these device indices and closes those with these instance ids.
    void update(const std::vector<std::int32_t>& addedDevices,
                const std::vector<std::int32_t>& removedInstances);
    int count() const { return static_cast<int>(m_open.size()); }
    /// Both motors of every open controller at `strength` (0 to 1) for `milliseconds`; controllers
    /// without motors are left alone.
    void rumble(float strength, int milliseconds) const;

private:
    struct Open {
        std::int32_t instance;
        _SDL_GameController* controller;
    };
    void add(std::int32_t deviceIndex);
    void remove(std::int32_t instance);

    bool m_started = false;
    std::vector<Open> m_open;
};

} // namespace engine
