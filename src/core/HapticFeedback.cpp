// HapticFeedback: the two pulses of a run, through the installed haptics, behind the switch.
#include "core/HapticFeedback.h"

#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "engine/platform/Haptics.h"

void HapticFeedback::Install(engine::Haptics* device) {
    s_device = device;
    ON = PlayerPrefs::GetInt(PrefKeys::HAPTICS, 1) != 0;
}

void HapticFeedback::SetOn(bool on) {
    ON = on;
    PlayerPrefs::SetInt(PrefKeys::HAPTICS, on ? 1 : 0);
    if (on) Perfect();
}

void HapticFeedback::Perfect() {
    pulse(PERFECT_STRENGTH, PERFECT_MS);
}

void HapticFeedback::Miss() {
    pulse(MISS_STRENGTH, MISS_MS);
}

void HapticFeedback::pulse(float strength, int milliseconds) {
    if (ON && s_device) s_device->pulse(strength, milliseconds);
}
