// Gamepads: SDL game controllers opened on arrival, closed on removal.
#include "engine/platform/Gamepads.h"

#include "engine/runtime/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

namespace engine {

// Keeps one open SDL handle for each controller that could be opened. The lists of one poll go
// through update, which closes what left and then opens what arrived. Arrivals come as device
// indices and removals as instance ids, so add asks SDL for the instance id and stores it beside
// the handle for remove to find.
Gamepads::Gamepads() {
    m_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!m_started) Log::warning(std::string("gamepads: no controller support (") + SDL_GetError() + ")");
}

// The handles are closed while the subsystem still runs. The quit pairs only with a start that
// succeeded, because SDL counts them.
Gamepads::~Gamepads() {
    for (const Open& o : m_open)
        SDL_GameControllerClose(o.controller);
    if (m_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::update(const std::vector<std::int32_t>& addedDevices,
                      const std::vector<std::int32_t>& removedInstances) {
    if (!m_started) return;
    for (const std::int32_t instance : removedInstances)
        remove(instance);
    for (const std::int32_t device : addedDevices)
        add(device);
}

void Gamepads::rumble(float strength, int milliseconds) const {
    // A negative duration would wrap to a huge unsigned one in the cast below.
    if (milliseconds <= 0) return;
    const float clamped = std::clamp(strength, 0.0f, 1.0f);
    // Clamping first keeps the product within 16 bits: 0.5 gives 32767, and 1 gives 65535.
    const auto level = static_cast<Uint16>(clamped * 0xFFFF);
    for (const Open& o : m_open)
        SDL_GameControllerRumble(o.controller, level, level, static_cast<Uint32>(milliseconds));
}

void Gamepads::add(std::int32_t deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::warning(std::string("gamepads: cannot open controller ") + std::to_string(deviceIndex) + " (" +
                     SDL_GetError() + ")");
        return;
    }
    const std::int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL can announce one controller twice (at start-up and as an arrival); it counts its opens.
    const bool known = std::any_of(m_open.begin(), m_open.end(),
                                   [instance](const Open& o) { return o.instance == instance; });
    // This close gives back only the open just made; the stored handle stays usable.
    if (known) {
        SDL_GameControllerClose(controller);
        return;
    }
    m_open.push_back({instance, controller});
    const char* name = SDL_GameControllerName(controller);
    Log::info(std::string("gamepads: ") + (name ? name : "a controller") + " connected");
}

void Gamepads::remove(std::int32_t instance) {
    const auto it = std::find_if(m_open.begin(), m_open.end(),
                                 [instance](const Open& o) { return o.instance == instance; });
    if (it == m_open.end()) return;
    SDL_GameControllerClose(it->controller);
    m_open.erase(it);
}

} // namespace engine
