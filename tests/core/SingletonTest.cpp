// The singleton base: found, made on demand, duplicates reported, none after shutdown, misses said once.
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "input/RadiusRaycastHandler.h"
#include "support/Probe.h"
#include "ui/PWGameManager.h"

namespace {
// Checks how a class built on Singleton finds or makes its one instance in the current world, with
// two empty classes to show that state is kept per class. A typical test sets up a World, calls
// Instance(), and compares both the pointer and the captured log, since a repeated lookup must not
// log again. The flags are static members and outlive a World, so the last two tests check that a
// new world does not inherit them.
class Service : public Singleton<Service> {};
class Other : public Singleton<Other> {};
} // namespace

using engine::LogLevel;

TEST(Singleton, UsesTheInstancePlacedInTheScene) {
    engine::World world;
    auto* placed = world.createNode("Services")->addComponent<Service>();
    engine::LogCapture log;
    EXPECT_EQ(Service::Instance(), placed);
    EXPECT_TRUE(log.contains("[Singleton] Using instance already created: Services", LogLevel::Info));
    EXPECT_TRUE(Service::bInstalled);
    // Emptying the capture separates the two lookups: the second must give the same pointer
    // without a line of its own.
    log.clear();
    EXPECT_EQ(Service::Instance(), placed);
    EXPECT_TRUE(log.lines().empty());
}

TEST(Singleton, CreatesAPersistentInstanceWhenNoneExists) {
    engine::World world;
    // The scene is empty, so nothing in it can supply a Service after the load.
    world.registerScene("Next", [](engine::World&, engine::Scene&) {});
    engine::LogCapture log;
    Service* made = Service::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->node()->name(), "Service(Singleton)");
    EXPECT_TRUE(
        log.contains("[Singleton] An instance of Service is needed in the scene, so 'Service(Singleton)' "
                     "was created with DontDestroyOnLoad.",
                     LogLevel::Info));
    world.loadScene("Next");
    // The scene change gets a frame to take effect. The made node must outlive it, and the count
    // of one below shows that the later lookup did not make a second.
    test::stepFrame(world);
    EXPECT_EQ(Service::Instance(), made);
    EXPECT_EQ(world.findObjectsOfType<Service>().size(), 1u);
}

TEST(Singleton, TwoInScenesReportAnErrorAndKeepTheFirst) {
    engine::World world;
    auto* first = world.createNode("A")->addComponent<Service>();
    world.createNode("B")->addComponent<Service>();
    engine::LogCapture log;
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_TRUE(log.contains(
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
        "Reopening the scene might fix it.",
        LogLevel::Error));
    // With duplicates a usable pointer still comes back but bInstalled stays false, unlike the
    // single placed instance, which sets it.
    EXPECT_FALSE(Service::bInstalled);
    log.clear();
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_TRUE(log.lines().empty());
}

TEST(Singleton, ReturnsNoneOnceAnInstanceWasDestroyedAndSaysSoOnce) {
    engine::World world;
    auto* a = world.createNode("A")->addComponent<Service>();
    world.createNode("B")->addComponent<Service>();
    world.destroy(a->node());
    // The destruction has to be carried out before the lookup. B is still alive here, yet the
    // answer must be null, not B.
    world.runDestroys();
    engine::LogCapture log;
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_TRUE(
        log.contains("[Singleton] Instance 'Service' already destroyed on application quit. Won't create "
                     "again - returning null.",
                     LogLevel::Warning));
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}

TEST(Singleton, AMissIsSaidOncePerClassAndWorld) {
    // Declared outside the block so that one capture serves both the lookups in the world and
    // those made after it is gone.
    engine::LogCapture log;
    {
        engine::World world;
        world.destroy(world.createNode("A")->addComponent<Service>()->node());
        world.runDestroys();
        EXPECT_EQ(Service::Instance(), nullptr);
        EXPECT_EQ(Service::Instance(), nullptr);
        EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    }
    // Outside every world: news again, for each class.
    log.clear();
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_EQ(Other::Instance(), nullptr);
    EXPECT_TRUE(log.contains("[Singleton] No world to find or make 'Service' in - returning null.",
                             LogLevel::Warning));
    EXPECT_TRUE(
        log.contains("[Singleton] No world to find or make 'Other' in - returning null.", LogLevel::Warning));
    // Three misses but two warnings: the second one for Service is silent, while Other still gets
    // its own.
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
}

TEST(Singleton, TheSceneComponentsWithoutAPlacedInstanceSayItOnce) {
    engine::World world;
    engine::LogCapture log;
    EXPECT_EQ(RadiusRaycastHandler::I(), nullptr);
    EXPECT_EQ(RadiusRaycastHandler::I(), nullptr);
    EXPECT_EQ(PWGameManager::I(), nullptr);
    // Three calls on two classes give one warning each.
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.contains("[PWGameManager] None in the scene - returning null.", LogLevel::Warning));

    auto* placed = world.createNode("Manager")->addComponent<PWGameManager>();
    log.clear();
    // The earlier misses must not be remembered as the answer once an instance is placed.
    EXPECT_EQ(PWGameManager::I(), placed);
    EXPECT_TRUE(log.lines().empty());
}

TEST(Singleton, ANewWorldStartsAfresh) {
    {
        engine::World world;
        Service::Instance();
    }
    engine::World world;
    // The first world took its instance with it. Were that loss remembered across worlds, this
    // lookup would return null.
    EXPECT_NE(Service::Instance(), nullptr);
    EXPECT_FALSE(Service::applicationIsQuitting);
}

TEST(Singleton, AnInstancePlacedInANewWorldSeesFreshFlags) {
    {
        engine::World world;
        Service::Instance();
        // Set by hand to a value that would leak into the next world if nothing cleared it.
        Service::bInitializedData = true;
    }
    engine::World world;
    world.createNode("Placed")->addComponent<Service>();
    // Instance() has not been called in this world, so the flags must be fresh before the first
    // lookup.
    EXPECT_FALSE(Service::bInitializedData);
    EXPECT_FALSE(Service::bInstalled);
}
