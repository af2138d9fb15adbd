// A skeleton with known animation lengths that records what is set on it, and a controller
// running a script on it, in a world stepped 1/60 s per frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/PWSkelAnimationController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/host/App.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace anim_test {

struct Played {
    std::string name;
    bool loop;
    std::uint64_t frame; ///< engine frame count when it was set
};

class RecordingSkeleton : public engine::Behaviour<RecordingSkeleton, engine::SkeletonAnimation> {
public:
    using Behaviour::Behaviour;
    std::vector<Played> played;
    const engine::TrackEntry* setAnimation(int track, std::string_view name, bool loop) override {
        played.push_back({std::string(name), loop, engine::Time::frameCount()});
        return SkeletonAnimation::setAnimation(track, name, loop);
    }
};

/// Animations "a" 0.5 s, "b" 0.25 s, "c" 0.2 s, "x" 0.4 s and "fin" 1 s (no bones are moved).
inline std::shared_ptr<const engine::SkeletonData> lengths() {
    auto d = std::make_shared<engine::SkeletonData>();
    d->bones = {"root"};
    for (auto [name, length] : {std::pair{"a", 0.5f}, {"b", 0.25f}, {"c", 0.2f}, {"x", 0.4f}, {"fin", 1.0f}})
        d->animations.push_back({name, length, {}});
    return d;
}

struct Harness {
    engine::LogCapture log;
    engine::World world;
    engine::HeadlessBackend backend;
    engine::SkeletonSystem skeletons{world};
    engine::App app{world, backend};
    std::string text;
    RecordingSkeleton* skel = nullptr;
    PW::PWSkelAnimationController* controller = nullptr;

    explicit Harness(std::string script, bool withSkeleton = true) : text(std::move(script)) {
        engine::Time::reset();
        engine::Random::seed(1);
        app.addSystem(&skeletons);
        engine::SceneNode* n = world.createNode("root");
        if (withSkeleton) skel = n->addComponent<RecordingSkeleton>(lengths());
        controller = n->addComponent<PW::PWSkelAnimationController>();
        controller->m_controllerText = &text;
        controller->LoadController();
    }
    void frames(int n) { app.run(static_cast<std::uint64_t>(n)); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Played& p : skel->played)
            out.push_back(p.name);
        return out;
    }
};

} // namespace anim_test
