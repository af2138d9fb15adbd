// An audio source on a scene node: the component form of AudioSource.
#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace engine {

/// Owns one AudioSource. A clone gets a fresh, silent source with the same clip and settings.
class AudioEmitter : public Behaviour<AudioEmitter> {
public:
    AudioEmitter() = default;
    AudioEmitter(const AudioEmitter& other);

    bool playOnAwake = false;

    AudioSource& source() { return *m_source; }
    const AudioSource& source() const { return *m_source; }

    void awake() override;
    void onDisable() override { m_source->pause(); }
    void onEnable() override { m_source->unPause(); }

private:
    std::unique_ptr<AudioSource> m_source = std::make_unique<AudioSource>();
};

} // namespace engine
