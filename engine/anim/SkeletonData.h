// Authored skeletal animations: the bones by name and their keyframed channels per animation.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

/// Which part of a bone's local transform a timeline moves. Position and rotation keys are added to
/// the bone's set-up pose (rotation as Euler degrees); scale keys multiply it.
enum class BoneChannel : std::uint8_t { Position, Rotation, Scale };

/// How a timeline moves between two keys.
enum class KeyInterpolation : std::uint8_t {
    Linear,
    Smooth,  ///< ease in and out (smooth-step of the key fraction)
    Stepped, ///< holds each key until the next
};

struct Keyframe {
    float time = 0; ///< seconds from the start of the animation; keys are in increasing time
    Vec3 value{0};
};

struct BoneTimeline {
    int bone = 0; ///< index into SkeletonData::bones
    BoneChannel channel = BoneChannel::Position;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<Keyframe> keys;

    /// The value at `time`: the first key's before it, the last key's after it.
    Vec3 sample(float time) const;
};

struct AnimationClip {
    std::string name;
    float duration = 0; ///< seconds of one pass
    std::vector<BoneTimeline> timelines;
};

/// Bones are named scene nodes below the animated node (the node itself may be one); their
/// hierarchy is that of the nodes.
struct SkeletonData {
    std::vector<std::string> bones;
    std::vector<AnimationClip> animations;

    /// -1 when there is none.
    int findBone(std::string_view name) const;
    int findAnimation(std::string_view name) const;
    /// Empty when usable; otherwise what is wrong (a timeline naming no bone, keys out of order, a
    /// negative duration, two animations of one name).
    std::string validate() const;
};

} // namespace engine
