// MascotContent: the mascot's boxes, bones, animations and state script.
#include "scenes/MascotContent.h"

#include "anim/PWSkelAnimationController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/MascotBinding.h"

using engine::BoneChannel;
using engine::KeyInterpolation;
using engine::Rgba;
using engine::SceneNode;
using engine::Vec3;

namespace {

// The values are indices into the bone names in Skeleton(), so both lists must keep the same
// order: ARM_R is 5 and names "armR".
enum Bone { ROOT, BODY, EYE_L, EYE_R, ARM_L, ARM_R };

/// The anchor's +Z faces the scene camera (which looks along (1, -0.9, 1) or so).
constexpr Vec3 kFacing{0, 225, 0};
// A cream body that stands off every tile colour and sky, with a navy face and sole.
constexpr Rgba kBodyColor{1.0f, 0.96f, 0.88f, 1};
constexpr Rgba kArmColor{0.96f, 0.45f, 0.36f, 1};
constexpr Rgba kInkColor{0.10f, 0.11f, 0.24f, 1};
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kCheekColor{1.0f, 0.55f, 0.58f, 1};
/// The front face of the torso lies at z = 0.1; the face's parts stand a hair in front of it.
constexpr float kFront = 0.1f;

// Takes the keys by value and moves them into the timeline, so blink() can pass one list for both
// eyes.
engine::BoneTimeline line(int bone, BoneChannel channel, std::vector<engine::Keyframe> keys,
                          KeyInterpolation interpolation = KeyInterpolation::Smooth) {
    return {bone, channel, interpolation, std::move(keys)};
}

// Starts and ends at rest, so it can repeat without a jump. At 0.8 s the 0.2 tall torso shrinks by
// 6%, which would lift its underside by 0.006; the position key lowers the body by the same amount
// and keeps the foot still.
engine::AnimationClip breathe() {
    return {"breathe",
            1.6f,
            {line(BODY, BoneChannel::Scale, {{0, Vec3(1)}, {0.8f, {1.05f, 0.94f, 1.05f}}, {1.6f, Vec3(1)}}),
             line(BODY, BoneChannel::Position, {{0, Vec3(0)}, {0.8f, {0, -0.006f, 0}}, {1.6f, Vec3(0)}})}};
}

// Both eyes share the keys and so close together: at 0.12 s the 0.055 tall eye is down to 0.0055.
engine::AnimationClip blink() {
    const std::vector<engine::Keyframe> keys = {{0, Vec3(1)}, {0.12f, {1, 0.1f, 1}}, {0.3f, Vec3(1)}};
    return {"blink", 0.3f, {line(EYE_L, BoneChannel::Scale, keys), line(EYE_R, BoneChannel::Scale, keys)}};
}

// Only the body is keyed; eyes and arms are its children and turn with it. The two equal keys at
// 0.35 and 0.8 s hold the gaze before it swings to the other side.
engine::AnimationClip look() {
    return {
        "look",
        1.4f,
        {line(
            BODY, BoneChannel::Rotation,
            {{0, Vec3(0)}, {0.35f, {0, 30, 0}}, {0.8f, {0, 30, 0}}, {1.1f, {0, -20, 0}}, {1.4f, Vec3(0)}})}};
}

// Root and body are timed against each other: the body squashes at 0.12 s while the root still
// stands, stretches on the way to the peak at 0.38 s, and squashes again at 0.62 s, just after the
// landing at 0.6 s.
engine::AnimationClip hop() {
    return {"hop",
            0.7f,
            {line(ROOT, BoneChannel::Position,
                  {{0, Vec3(0)}, {0.15f, Vec3(0)}, {0.38f, {0, 0.14f, 0}}, {0.6f, Vec3(0)}}),
             line(BODY, BoneChannel::Scale,
                  {{0, Vec3(1)},
                   {0.12f, {1.12f, 0.85f, 1.12f}},
                   {0.3f, {0.92f, 1.1f, 0.92f}},
                   {0.45f, Vec3(1)},
                   {0.62f, {1.1f, 0.9f, 1.1f}},
                   {0.7f, Vec3(1)}}),
             line(ARM_L, BoneChannel::Rotation, {{0, Vec3(0)}, {0.3f, {0, 0, -40}}, {0.6f, Vec3(0)}}),
             line(ARM_R, BoneChannel::Rotation, {{0, Vec3(0)}, {0.3f, {0, 0, 40}}, {0.6f, Vec3(0)}})}};
}

// The arm swings between about 95 and 130 degrees, then returns to zero so that the next clip
// starts from rest.
engine::AnimationClip wave() {
    return {"wave",
            1.2f,
            {line(ARM_R, BoneChannel::Rotation,
                  {{0, Vec3(0)},
                   {0.25f, {0, 0, 125}},
                   {0.45f, {0, 0, 95}},
                   {0.65f, {0, 0, 130}},
                   {0.85f, {0, 0, 95}},
                   {1.2f, Vec3(0)}})}};
}

/// Crouches, leaps up and off the tower's side, and falls out of sight.
engine::AnimationClip jump() {
    // Unlike the idle clips this one doesn't return to rest: the root ends 3 units down, and the
    // script goes on to GONE. The root holds still until 0.12 s, the deepest point of the crouch.
    return {
        "jump",
        0.95f,
        {line(ROOT, BoneChannel::Position,
              {{0, Vec3(0)}, {0.12f, Vec3(0)}, {0.42f, {0.35f, 0.5f, 0}}, {0.95f, {0.8f, -3.0f, 0}}},
              KeyInterpolation::Linear),
         line(BODY, BoneChannel::Scale,
              {{0, Vec3(1)}, {0.12f, {1.15f, 0.8f, 1.15f}}, {0.25f, {0.9f, 1.15f, 0.9f}}, {0.45f, Vec3(1)}}),
         line(BODY, BoneChannel::Rotation, {{0.12f, Vec3(0)}, {0.95f, {0, 0, 50}}}),
         line(ARM_L, BoneChannel::Rotation, {{0, Vec3(0)}, {0.25f, {0, 0, -150}}}),
         line(ARM_R, BoneChannel::Rotation, {{0, Vec3(0)}, {0.25f, {0, 0, 150}}})}};
}

// One stepped key on the root shrinks the whole mascot, as every part hangs below it. A thousandth
// rather than zero keeps the scale invertible.
engine::AnimationClip gone() {
    return {"gone", 0.2f, {line(ROOT, BoneChannel::Scale, {{0, Vec3(0.001f)}}, KeyInterpolation::Stepped)}};
}

// Vertex colours are off, so the box takes its colour from the material alone.
engine::Material boxMaterial(const Rgba& color) {
    engine::Material m;
    m.color = color;
    m.useVertexColors = false;
    return m;
}

/// A flat box on the mascot's front: a part of its face.
void addFacePart(engine::World& world, SceneNode& parent, const char* name, const Vec3& position, Vec3 size,
                 const Rgba& color) {
    SceneNode* part = world.createNode(name, &parent);
    part->setLocalPosition(position);
    part->setLocalScale(size);
    part->addComponent<engine::MeshFilter>(engine::unitCube());
    part->addComponent<engine::MeshRenderer>(boxMaterial(color));
}

/// An eye: the white, the pupil and a glint, all on the eye's bone so a blink closes them together.
void addEye(engine::World& world, SceneNode& body, const char* bone, float x) {
    SceneNode* eye = world.createNode(bone, &body);
    eye->setLocalPosition({x, 0.03f, kFront});
    addFacePart(world, *eye, "White", {0, 0, 0.002f}, {0.056f, 0.066f, 0.006f}, kWhite);
    addFacePart(world, *eye, "Pupil", {x * 0.12f, -0.006f, 0.005f}, {0.032f, 0.042f, 0.006f}, kInkColor);
    addFacePart(world, *eye, "Glint", {x * 0.12f - 0.007f, 0.006f, 0.008f}, {0.011f, 0.011f, 0.004f}, kWhite);
}

/// A smile under the eyes and rosy cheeks beside it.
void addSmile(engine::World& world, SceneNode& body) {
    addFacePart(world, body, "Mouth", {0, -0.038f, kFront + 0.003f}, {0.036f, 0.012f, 0.006f}, kInkColor);
    addFacePart(world, body, "MouthL", {-0.024f, -0.031f, kFront + 0.003f}, {0.014f, 0.012f, 0.006f},
                kInkColor);
    addFacePart(world, body, "MouthR", {0.024f, -0.031f, kFront + 0.003f}, {0.014f, 0.012f, 0.006f},
                kInkColor);
    addFacePart(world, body, "CheekL", {-0.075f, -0.022f, kFront + 0.002f}, {0.03f, 0.018f, 0.006f},
                kCheekColor);
    addFacePart(world, body, "CheekR", {0.075f, -0.022f, kFront + 0.002f}, {0.03f, 0.018f, 0.006f},
                kCheekColor);
}

/// A bone node with a box below it (so the bone's own scale animates around the box's centre).
SceneNode* addBox(engine::World& world, SceneNode& parent, const char* bone, const Vec3& position,
                  const Vec3& size, const Rgba& color) {
    SceneNode* n = world.createNode(bone, &parent);
    n->setLocalPosition(position);
    SceneNode* box = world.createNode(std::string(bone) + "Box", n);
    box->setLocalScale(size);
    box->addComponent<engine::MeshFilter>(engine::unitCube());
    box->addComponent<engine::MeshRenderer>(boxMaterial(color));
    return n;
}

} // namespace

std::shared_ptr<const engine::SkeletonData> MascotContent::Skeleton() {
    // Built on the first call and shared by every later one; the data is const because all users
    // see the same object.
    static const std::shared_ptr<const engine::SkeletonData> data = [] {
        auto d = std::make_shared<engine::SkeletonData>();
        // These are the names of the nodes made in Build, so a rename has to happen in both
        // places. "torso" is no bone: it just follows the body.
        d->bones = {"Mascot", "body", "eyeL", "eyeR", "armL", "armR"};
        d->animations = {breathe(), blink(), look(), hop(), wave(), jump(), gone()};
        return d;
    }();
    return data;
}

const std::string& MascotContent::Script() {
    // Static because the controller is given a pointer to this string, which must stay valid as
    // long as the controller may read it.
    static const std::string script = R"(MASCOT brickloft
{
	// On the home screen: blinks, looks about, hops or waves, then breathes a while. The
	// choice comes last: a state's last command would end it, whatever it continues with.
	IDLE
	{
		ANIM blink (0 0) 4
		ANIM look (0 0) 4
		ANIM hop (0 0) 4
		ANIM wave (0 0) 4
		ANIM breathe (1.5 3)
		ANIM_RANDOM 0 1 2 3
	}
	// The run starts: off the tower it goes.
	LEAVE
	{
		ANIM jump
		NEXT_STATE - GONE
	}
	GONE
	{
		ANIM_LAST gone TRUE
	}
}
)";
    return script;
}

SceneNode* MascotContent::Build(engine::World& world, engine::Scene& scene) {
    SceneNode* anchor = world.createNode("MascotAnchor", nullptr, &scene);
    anchor->setEulerAngles(kFacing);
    SceneNode* root = world.createNode("Mascot", anchor);
    SceneNode* body = world.createNode("body", root);
    body->setLocalPosition({0, 0.1f, 0});
    addBox(world, *body, "torso", {0, 0, 0}, {0.22f, 0.2f, 0.2f}, kBodyColor);
    // A navy sole sets the body off the tile it stands on.
    addFacePart(world, *body, "Sole", {0, -0.095f, 0}, {0.226f, 0.016f, 0.206f}, kInkColor);
    addEye(world, *body, "eyeL", -0.05f);
    addEye(world, *body, "eyeR", 0.05f);
    addSmile(world, *body);
    addBox(world, *body, "armL", {-0.13f, -0.02f, 0}, {0.035f, 0.11f, 0.06f}, kArmColor);
    addBox(world, *body, "armR", {0.13f, -0.02f, 0}, {0.035f, 0.11f, 0.06f}, kArmColor);

    root->addComponent<engine::SkeletonAnimation>(Skeleton());
    auto* controller = root->addComponent<PW::PWSkelAnimationController>();
    controller->m_controllerText = &Script();
    // Reading the script happens when the controller wakes, which addComponent has already done in
    // a live scene; read it again now that the script is set.
    controller->LoadController();
    root->addComponent<MascotBinding>();
    return root;
}
