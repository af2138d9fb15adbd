// A loading scene's driver: a meter that blends the real load progress with a minimum display time.
#pragma once

#include <memory>

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Slider;
}

class LoadingGame : public engine::Behaviour<LoadingGame> {
public:
    static constexpr const char* kGameScene = "IngameScene";
    static constexpr float m_fLoadingTime = 1.25f;

    std::shared_ptr<engine::AsyncOperation> m_async;
    engine::Ref<engine::Slider> m_meter;
    float m_fTimer = 0;

    LoadingGame() = default;
    LoadingGame(const LoadingGame& other) : Behaviour(other), m_meter(other.m_meter) {}

    void start() override;
    void update() override;
};
