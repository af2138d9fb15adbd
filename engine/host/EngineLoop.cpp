// EngineLoop: makes the world and the standard systems and hands them to the App in frame order.
#include "engine/host/EngineLoop.h"

#include "engine/host/App.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

EngineLoop::EngineLoop(Backend& backend, Renderer& renderer, Window* window)
    : m_backend(backend), m_world(std::make_unique<World>()),
      m_physics(std::make_unique<PhysicsSystem>(*m_world)), m_ui(std::make_unique<UiSystem>(*m_world)),
      m_render(std::make_unique<RenderSystem>(*m_world, renderer, window)),
      m_app(std::make_unique<App>(*m_world, backend)) {
    // The UI's quads are drawn over the 3D at the render system's end of frame.
    m_render->setUiDrawList(&m_ui->drawList());
    m_app->addSystem(m_physics.get());
    m_app->addSystem(m_ui.get());
    m_app->addSystem(m_render.get());
}

EngineLoop::~EngineLoop() = default;

void EngineLoop::addSystem(FrameSystem& system) {
    m_app->addSystem(&system);
}

void EngineLoop::removeSystem(FrameSystem& system) {
    m_app->removeSystem(&system);
}

bool EngineLoop::tick() {
    return m_app->tick();
}

std::uint64_t EngineLoop::run(std::uint64_t frames) {
    return m_app->run(frames);
}

} // namespace engine
