// Frame stepping for tests that need no backend.
#include "support/Probe.h"

#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace test {

// Each frame advances the clock by a fixed 1/60 s and begins input before the world's stages, with
// destroys run last; a `frames` of zero or less does nothing.
void stepFrame(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::Time::beginFrame(1.0f / 60.0f);
        engine::Input::beginFrame();
        world.runSceneSwitch();
        world.runStarts();
        world.runUpdates();
        world.runRoutines();
        world.runLateUpdates();
        world.runGui();
        world.runDestroys();
    }
}

} // namespace test
