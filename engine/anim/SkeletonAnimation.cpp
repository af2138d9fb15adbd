// SkeletonAnimation: binding, track 0 and posing the bones.
#include "engine/anim/SkeletonAnimation.h"

#include <cmath>
#include <string>

#include "engine/runtime/Log.h"
#include "engine/scene/SlotRegistry.h"

namespace engine {
namespace {

// Poses a subtree of scene nodes from keyframed clips. awake() looks up a node for each bone name
// and records the local transform it has then; setAnimation() and clearTrack() only change m_entry
// and m_playing. advance() moves the track time on and calls apply(), which puts the bones back to
// the recorded pose and lays the clip's samples over it. bind() refuses data that fails
// validation; apply() relies on that, and on bind() having run, when it indexes clips and bones.
SceneNode* findInSubtree(SceneNode& root, const std::string& name) {
    SceneNode* found = nullptr;
    root.visit(true, [&](const SceneNode& n) {
        if (n.name() != name) return true;
        found = const_cast<SceneNode*>(&n);
        return false;
    });
    return found;
}

} // namespace

// A copy takes over the speed and shares the skeleton data. Bones, track entry and registry index
// keep their defaults, so the copy binds to its own nodes when it wakes and is listed separately.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Behaviour<SkeletonAnimation>(other), timeScale(other.timeScale), m_data(other.m_data) {}

SkeletonAnimation::~SkeletonAnimation() {
    // The registry holds raw pointers, so a skeleton destroyed while still listed has to leave it
    // first.
    if (m_registryIndex != kNotListed) onDisable();
}

std::vector<SkeletonAnimation*>& SkeletonAnimation::registry() {
    static std::vector<SkeletonAnimation*> skeletons;
    return skeletons;
}

void SkeletonAnimation::awake() {
    bind();
}

void SkeletonAnimation::onEnable() {
    addToSlotList(registry(), this, &SkeletonAnimation::m_registryIndex);
}

void SkeletonAnimation::onDisable() {
    removeFromSlotList(registry(), this, &SkeletonAnimation::m_registryIndex);
}

void SkeletonAnimation::bind() {
    m_bones.clear();
    if (!m_data) return;
    if (const std::string problem = m_data->validate(); !problem.empty()) {
        Log::error("SkeletonAnimation: " + problem);
        // Without data, setAnimation() finds no clip and apply() returns at once, so rejected data
        // never poses a node.
        m_data.reset();
        return;
    }
    m_bones.resize(m_data->bones.size());
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        SceneNode* n = findInSubtree(*node(), m_data->bones[i]);
        // The slot stays in place with an empty node, which keeps m_bones in step with the data's
        // bone indices that timelines use.
        if (!n) continue;
        m_bones[i] = {n, n->localPosition(), n->localEulerAngles(), n->localScale()};
    }
}

int SkeletonAnimation::boundBones() const {
    int n = 0;
    for (const Bone& b : m_bones)
        n += b.node ? 1 : 0;
    return n;
}

bool SkeletonAnimation::trackExists(int track, const char* verb) const {
    if (track >= 0 && track < kTrackCount) return true;
    Log::error(std::string("SkeletonAnimation: ") + verb + " on track " + std::to_string(track) +
               ", which does not exist");
    return false;
}

const TrackEntry* SkeletonAnimation::setAnimation(int track, std::string_view name, bool loop) {
    if (!trackExists(track, "setAnimation")) return nullptr;
    const int clip = m_data ? m_data->findAnimation(name) : -1;
    if (clip < 0) {
        Log::error("SkeletonAnimation: no animation named " + std::string(name));
        return nullptr;
    }
    const AnimationClip& c = m_data->animations[static_cast<std::size_t>(clip)];
    // Setting the clip that already plays restarts it too, so a call on every frame would hold the
    // first pose.
    m_entry = TrackEntry{c.name, clip, loop, 0.0f, c.duration, true};
    m_playing = true;
    return &m_entry;
}

const TrackEntry* SkeletonAnimation::current(int track) const {
    if (track < 0 || track >= kTrackCount || !m_playing) return nullptr;
    return &m_entry;
}

void SkeletonAnimation::clearTrack(int track) {
    if (!trackExists(track, "clearTrack")) return;
    m_playing = false;
    m_entry = {};
}

void SkeletonAnimation::advance(float dt) {
    if (m_playing) {
        // With dt 0.1 and timeScale 1, trackTime is 0 after the first advance and 0.1 after the
        // second.
        if (m_entry.fresh)
            m_entry.fresh = false; // its first frame shows the first pose
        else
            m_entry.trackTime += dt * timeScale;
    }
    apply();
}

void SkeletonAnimation::apply() {
    if (!m_data) return;
    // All bound bones are reset first: a bone without a timeline in this clip would otherwise keep
    // the pose an earlier clip gave it.
    for (const Bone& b : m_bones)
        if (SceneNode* n = b.node.get()) {
            n->setLocalPosition(b.position);
            n->setLocalEulerAngles(b.euler);
            n->setLocalScale(b.scale);
        }
    if (!m_playing) return;
    const AnimationClip& clip = m_data->animations[static_cast<std::size_t>(m_entry.clip)];
    float t = m_entry.trackTime;
    // Only the sampling time is wrapped or capped, while trackTime keeps growing for isComplete().
    // With duration 2 and trackTime 5, a loop samples at 1 and a single pass at 2. Zero duration
    // is caught first because fmod by zero gives NaN.
    if (clip.duration <= 0)
        t = 0;
    else if (m_entry.loop)
        t = std::fmod(t, clip.duration);
    else if (t > clip.duration)
        t = clip.duration;
    for (const BoneTimeline& timeline : clip.timelines) {
        const Bone& b = m_bones[static_cast<std::size_t>(timeline.bone)];
        SceneNode* n = b.node.get();
        if (!n) continue;
        // Samples combine with the recorded pose, not the node's current one, so of two timelines
        // on the same bone and channel the later one wins.
        const Vec3 v = timeline.sample(t);
        switch (timeline.channel) {
        case BoneChannel::Position:
            n->setLocalPosition(b.position + v);
            break;
        case BoneChannel::Rotation:
            n->setLocalEulerAngles(b.euler + v);
            break;
        case BoneChannel::Scale:
            n->setLocalScale(b.scale * v);
            break;
        }
    }
}

} // namespace engine
