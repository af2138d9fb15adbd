// The mascot as authored content: a little brick with eyes and arms riding the waiting tile on the
// home screen, its skeletal animations and the script of its states.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Scene;
class SceneNode;
class World;
struct SkeletonData;
} // namespace engine

class MascotContent {
public:
    /// The bones, bottom up: the root (which hops and leaves), the body, two eyes, two arms.
    static std::shared_ptr<const engine::SkeletonData> Skeleton();
    /// The states "IDLE", "LEAVE" and "GONE" in tag text.
    static const std::string& Script();
    /// The mascot on an anchor facing the scene camera (the binding carries the anchor on the
    /// waiting tile), with its skeleton, controller and binding. Returns the mascot's root.
    static engine::SceneNode* Build(engine::World& world, engine::Scene& scene);
};
