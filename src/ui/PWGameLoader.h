// The boot component of a scene: frame rate, the UI root, logging off, the process-wide services.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class UIHandler;

class PWGameLoader : public engine::Behaviour<PWGameLoader> {
public:
    /// The UI root template.
    engine::Ref<UIHandler> UIPrefab;

    /// Where boot creates the ad policy singleton: the composition root sets this (the ads live
    /// elsewhere). Called once per boot component, after logging is switched off.
    static inline std::function<void()> onCreateServices;

    void awake() override;
};
