// SkeletonData: sampling timelines and checking authored data.
#include "engine/anim/SkeletonData.h"

#include <algorithm>

namespace engine {

// Samples keyframed timelines, finds bones and animations by name with linear searches, and checks
// authored data. sample() searches the keys by halving and so depends on the key order that
// validate() checks.
Vec3 BoneTimeline::sample(float time) const {
    if (keys.empty()) return channel == BoneChannel::Scale ? Vec3(1) : Vec3(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave a time between the first and last key, so the key found is neither
    // begin() nor end() and has a predecessor. With keys at 0, 1 and 3, time 1 picks the pair 1
    // and 3.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (interpolation == KeyInterpolation::Stepped) return a.value;
    const float span = b.time - a.time;
    float f = span > 0 ? (time - a.time) / span : 1.0f;
    // A fraction of 0.25 becomes 0.0625 * 2.5 = 0.15625; 0, 0.5 and 1 stay as they are.
    if (interpolation == KeyInterpolation::Smooth) f = f * f * (3.0f - 2.0f * f);
    return a.value + (b.value - a.value) * f;
}

int SkeletonData::findBone(std::string_view name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i] == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findAnimation(std::string_view name) const {
    for (std::size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SkeletonData::validate() const {
    for (std::size_t a = 0; a < animations.size(); ++a) {
        const AnimationClip& clip = animations[a];
        if (clip.duration < 0) return "animation " + clip.name + " has a negative duration";
        // The search returns the first match, so a later clip of the same name gets an index that
        // is not its own.
        if (findAnimation(clip.name) != static_cast<int>(a)) return "two animations are named " + clip.name;
        for (const BoneTimeline& t : clip.timelines) {
            if (t.bone < 0 || t.bone >= static_cast<int>(bones.size()))
                return "animation " + clip.name + " moves a bone that does not exist";
            // Equal times pass: sample() then jumps from one value to the other at that moment.
            for (std::size_t k = 1; k < t.keys.size(); ++k)
                if (t.keys[k].time < t.keys[k - 1].time)
                    return "animation " + clip.name + " has keys out of order";
        }
    }
    return {};
}

} // namespace engine
