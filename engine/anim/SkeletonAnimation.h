// A skeleton-animated node: binds the bones of its skeleton data to named nodes below it and poses
// them from the animation on track 0.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/SkeletalAnimator.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

/// The skeleton system advances and applies every enabled one once per frame, after lateUpdate
/// (see SkeletonSystem). Bones are bound when the component wakes: a bone is the first node of its
/// name in the subtree (the node itself included); the local pose the bone has then is its set-up
/// pose. Bones that are missing are skipped.
class SkeletonAnimation : public Behaviour<SkeletonAnimation>, public SkeletalAnimator {
public:
    SkeletonAnimation() = default;
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {}
    SkeletonAnimation(const SkeletonAnimation& other);
    ~SkeletonAnimation() override;

    /// Speed of every track (1: authored speed).
    float timeScale = 1.0f;

    const SkeletonData* data() const { return m_data.get(); }
    /// Bones found when the component woke.
    int boundBones() const;

    const TrackEntry* setAnimation(int track, std::string_view name, bool loop) override;
    const TrackEntry* current(int track) const override;
    void clearTrack(int track) override;

    /// One frame: the track's time moves on by `dt` (scaled), then the bones take the pose.
    void advance(float dt);
    /// Poses the bones at the current track time (the set-up pose when nothing plays).
    void apply();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    /// Enabled skeletons of the live scenes.
    static const std::vector<SkeletonAnimation*>& enabledSkeletons() { return registry(); }

private:
    struct Bone {
        Ref<SceneNode> node;
        Vec3 position{0};
        Vec3 euler{0};
        Vec3 scale{1};
    };
    void bind();
    bool trackExists(int track, const char* verb) const;
    static std::vector<SkeletonAnimation*>& registry();

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Bone> m_bones;
    TrackEntry m_entry;
    bool m_playing = false;
    std::size_t m_registryIndex = static_cast<std::size_t>(-1);
};

} // namespace engine
