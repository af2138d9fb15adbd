// Named sounds (SoundDesc records) with a persisted volume factor; used by the rate and promotion pages.
#pragma once

#include <string_view>
#include <vector>

#include "core/SoundDesc.h"
#include "engine/scene/Component.h"

namespace PW {

class PWAudioManager : public engine::Behaviour<PWAudioManager> {
public:
    static constexpr const char* SOUND_VOLUME = "SOUND_VOLUME";

    static inline float m_volumeFactor = 1.0f;
    static inline bool On = true;
    static inline PWAudioManager* instance = nullptr;

    std::vector<SoundDesc> sounds;

    static float VolumeFactor() { return m_volumeFactor; }
    static void SetVolumeFactor(float v) { m_volumeFactor = v; }

    void awake() override;
    void start() override;
    void onDestroy() override;

    void Play(std::string_view name, float factor);
    void SetVolume(float volume, bool reset);
    void ResetVolume(float volume) { SetVolume(volume, true); }
    static void CheckMute();
    static void Save();
};

} // namespace PW
