// The hook the UI uses to give each behaviour of the immediate-mode pass its own state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct GuiUser : Behaviour<GuiUser> {
    static inline std::vector<std::string>* log = nullptr;
    // There is no null check here, so the log must be attached before the first GUI pass.
    void onGui() override { log->push_back("gui " + node()->name()); }
};

TEST(WorldGuiHookTest, RunsBeforeEachOnGuiInPassOrder) {
    Time::reset();
    World world;
    std::vector<std::string> log;
    GuiUser::log = &log;
    world.createNode("a")->addComponent<GuiUser>();
    world.createNode("b")->addComponent<GuiUser>();
    // Disabled, so neither its onGui nor the hook may run; "c" is missing from both expected
    // lists.
    world.createNode("c")->addComponent<GuiUser>()->setEnabled(false);
    world.setBeforeGuiHook([&](Component& c) { log.push_back("hook " + c.node()->name()); });
    world.runStarts();
    world.runGui();
    EXPECT_EQ(log, (std::vector<std::string>{"hook a", "gui a", "hook b", "gui b"}));
    // Passing null takes the hook out, and the pass then runs as before without it.
    world.setBeforeGuiHook(nullptr);
    log.clear();
    world.runGui();
    EXPECT_EQ(log, (std::vector<std::string>{"gui a", "gui b"}));
    // The vector is local to this test, so the static pointer must not outlive it.
    GuiUser::log = nullptr;
}

} // namespace
