// The logo scene's driver: loads the game scene through the fade, keeping the logo up long enough.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Slider;
}

/// The load starts at once, in the background; the logo fades in to full brightness, holds, and
/// fades out once both the load is ready and m_fMinShowTime (fade-out included) will have passed,
/// about 1.5 s in all when loading is instant. A load that outlasts the hold shows its progress on
/// m_meter (hidden until then).
class PWLogoHandler : public engine::Behaviour<PWLogoHandler> {
public:
    std::string m_nextScene = "IngameScene";
    float m_fMinShowTime = 1.5f;
    engine::Ref<engine::Slider> m_meter;

    PWLogoHandler() = default;
    PWLogoHandler(const PWLogoHandler& other)
        : Behaviour(other), m_nextScene(other.m_nextScene), m_fMinShowTime(other.m_fMinShowTime),
          m_meter(other.m_meter) {}

    void start() override;
    void update() override;
    /// Waits 2.15 s, then loads the next scene at once (no background load, no fade). Nothing
    /// starts it; a scene may.
    engine::Routine LoadLevelByFade();

    /// Seconds since the logo scene's first frame.
    float ShownFor() const { return m_fTimer; }

private:
    float m_fTimer = 0;
    float m_fHold = 0;
};
