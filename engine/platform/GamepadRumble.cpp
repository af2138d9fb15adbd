// GamepadRumble: a pulse on both motors of every open controller.
#include "engine/platform/GamepadRumble.h"

namespace engine {

void GamepadRumble::pulse(float strength, int milliseconds) {
    m_gamepads.rumble(strength, milliseconds);
}

} // namespace engine
