// A component that records the hooks it receives, the base of the engine's lifecycle tests.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace test {

/// Shared journal: "<probe name>.<hook>" in call order.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Probe : public engine::Behaviour<Probe> {
public:
    explicit Probe(std::string name = "probe") : label(std::move(name)) {}
    std::string label;
    engine::Ref<engine::SceneNode> target; ///< any reference, for clone remapping tests
    engine::Ref<Probe> peer;
    int updates = 0;

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { ++updates; }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onCollisionEnter(const engine::Collision&) override { note("onCollisionEnter"); }

private:
    void note(const char* hook) { journal().push_back(label + "." + hook); }
};

/// Runs one frame's world stages in the loop's order (no backend, no systems).
void stepFrame(engine::World& world, int frames = 1);

} // namespace test
