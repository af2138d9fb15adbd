// PlusButtonContent: the keyframes of the plus button's nudges.
#include "scenes/kit/PlusButtonContent.h"

#include "engine/anim/SkeletonData.h"

using engine::BoneChannel;
using engine::KeyInterpolation;
using engine::Vec3;

namespace {

// Defines four keyframed clips for a three-bone button and packs them into one shared skeleton.
// Each clip function builds its timelines through line(), which addresses a bone by its number in
// this enum. The numbers index the bone names listed in Skeleton(), so the two orders must change
// together.
enum Bone { BUTTON, FACE, LABEL };

engine::BoneTimeline line(int bone, BoneChannel channel, std::vector<engine::Keyframe> keys,
                          KeyInterpolation interpolation = KeyInterpolation::Smooth) {
    return {bone, channel, interpolation, std::move(keys)};
}

engine::AnimationClip pulse() {
    // The scale overshoots and settles by 0.7 s. The last two keys are equal, which holds the
    // button still for the other half of the 1.4 s clip.
    return {"Anim1",
            1.4f,
            {line(BUTTON, BoneChannel::Scale,
                  {{0, Vec3(1)},
                   {0.2f, Vec3(1.14f)},
                   {0.4f, Vec3(0.96f)},
                   {0.55f, Vec3(1.04f)},
                   {0.7f, Vec3(1)},
                   {1.4f, Vec3(1)}})}};
}

/// A quarter turn: the sign looks the same after it, so the loop never jumps.
engine::AnimationClip turn() {
    return {"Anim2",
            1.6f,
            {line(LABEL, BoneChannel::Rotation, {{0, Vec3(0)}, {0.45f, {0, 0, -90}}, {1.6f, {0, 0, -90}}}),
             line(FACE, BoneChannel::Scale, {{0, Vec3(1)}, {0.22f, Vec3(1.06f)}, {0.45f, Vec3(1)}})}};
}

engine::AnimationClip wobble() {
    // The swings alternate in sign and shrink from 14 to 5 degrees, so the button seems to lose
    // energy before it rests at 0.58 s.
    return {"Anim3",
            1.5f,
            {line(BUTTON, BoneChannel::Rotation,
                  {{0, Vec3(0)},
                   {0.1f, {0, 0, 14}},
                   {0.22f, {0, 0, -12}},
                   {0.34f, {0, 0, 8}},
                   {0.46f, {0, 0, -5}},
                   {0.58f, Vec3(0)},
                   {1.5f, Vec3(0)}})}};
}

engine::AnimationClip hop() {
    // The two tracks are timed together: a squash at take-off, a stretch at the 0.18 s peak and a
    // second squash on landing at 0.36 s.
    return {"Anim4",
            1.5f,
            {line(BUTTON, BoneChannel::Position,
                  {{0, Vec3(0)},
                   {0.18f, {0, 18, 0}},
                   {0.36f, Vec3(0)},
                   {0.48f, {0, 6, 0}},
                   {0.6f, Vec3(0)},
                   {1.5f, Vec3(0)}}),
             line(BUTTON, BoneChannel::Scale,
                  {{0, Vec3(1)},
                   {0.06f, {1.1f, 0.9f, 1}},
                   {0.18f, {0.94f, 1.06f, 1}},
                   {0.36f, {1.08f, 0.92f, 1}},
                   {0.5f, Vec3(1)},
                   {1.5f, Vec3(1)}})}};
}

} // namespace

std::shared_ptr<const engine::SkeletonData> PlusButtonContent::Skeleton() {
    // Built on the first call only; every caller then shares the same read-only data.
    static const std::shared_ptr<const engine::SkeletonData> data = [] {
        auto d = std::make_shared<engine::SkeletonData>();
        d->bones = {"PlusButton", "Face", "Label"};
        d->animations = {pulse(), turn(), wobble(), hop()};
        return d;
    }();
    return data;
}
