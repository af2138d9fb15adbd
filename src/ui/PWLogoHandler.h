// The logo scene's driver: loads the game scene through the fade.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

class PWLogoHandler : public engine::Behaviour<PWLogoHandler> {
public:
    std::string m_nextScene = "IngameScene";

    void start() override;
    /// Waits 2.15 s, then loads the next scene at once (no background load, no fade). Nothing
    /// starts it; a scene may.
    engine::Routine LoadLevelByFade();
};
