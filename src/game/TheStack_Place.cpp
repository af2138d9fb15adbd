// TheStack: dropping the moving tile, cutting off the overhang as rubble, combo rings, the reward.
#include "game/TheStack.h"

#include <algorithm>

#include "core/HapticFeedback.h"
#include "core/SoundManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/World.h"
#include "game/ComboEffect.h"
#include "game/DustPuffPool.h"
#include "game/HudLink.h"
#include "game/PerfectSparkle.h"
#include "ui/TextPopupLink.h"

using engine::SceneNode;
using engine::Vec3;

namespace {

// Does nothing when no SoundManager instance exists, so a drop is decided and paid the same way
// without sound.
void playSound(SoundManager::SOUND sound) {
    if (SoundManager* sounds = SoundManager::instance) sounds->PlaySound(sound, 1.0f, false);
}

void showText(const char* text) {
    if (TextPopupLink* popup = TextPopupLink::instance.get()) popup->ShowText(text, false);
}

} // namespace

// Place() settles the rules first, and the scene is then brought in line with them. The score
// stays at the dropped tile's level throughout, because update() counts it and spawns the next
// tile only after this returns true; false, also given when there is no moving tile, makes
// update() call Lose().
bool TheStack::PlaceTile() {
    SceneNode* tile = MovingTile();
    if (!tile) return false;

    const Placement drop = Place(tile->localPosition());
    PlayChime(drop.chime);
    // Leaves before any scaling, since a miss has used up the tower's width and StackScale() would
    // give the tile an unusable size.
    if (!drop.placed()) return false;
    if (drop.resized) tile->setLocalScale(StackScale());
    if (drop.kind == Placement::Kind::Cut)
        CreateRubble(drop.rubblePosition, drop.rubbleSize, tile->eulerAngles());
    if (drop.kind == Placement::Kind::Snapped) HapticFeedback::Perfect();
    // Must come before the rings, the sparkle and the reward, which all read the tile's position.
    tile->setLocalPosition(drop.tilePosition);

    AddComboEffect(tile, drop.rings);
    if (PerfectSparkle* sparkle = m_perfectEffect.get(); sparkle && drop.rings > 0)
        sparkle->Play(*tile, tile->position() + Vec3(0, m_fStackHeigh * 0.5f, 0), m_lastColor, m_nCombo);
    PayReward(tile, drop.coins);
    return true;
}

void TheStack::PlayChime(Placement::Chime chime) {
    switch (chime) {
    case Placement::Chime::Cut:
        playSound(SoundManager::WRONG);
        break;
    case Placement::Chime::Step1:
        playSound(SoundManager::RIGHT_STEP01);
        break;
    case Placement::Chime::Step2:
        playSound(SoundManager::RIGHT_STEP02);
        break;
    case Placement::Chime::Step3:
        playSound(SoundManager::RIGHT_STEP03);
        break;
    case Placement::Chime::Gain:
        playSound(SoundManager::EXTRASIZE);
        showText("Gain Size");
        break;
    }
}

void TheStack::PayReward(SceneNode* tile, int coins) {
    // Coins burst out where the tile is on screen: pixels from the screen centre, then HUD units.
    Vec3 from(0);
    engine::Camera* camera = engine::Camera::main();
    // A main camera of another world is ignored. The coins are still paid then, bursting from the
    // zero position.
    if (camera && camera->node()->world() == world()) {
        from = camera->worldToScreenPoint(tile->position());
        from.x -= static_cast<float>(engine::Screen::width()) * 0.5f;
        from.y -= static_cast<float>(engine::Screen::height()) * 0.5f;
        if (const HudLink* hud = HudLink::instance.get()) from = hud->GetPosFromScreenPos(from);
    }
    GiveCoins(from, coins);
}

void TheStack::CreateRubble(const Vec3& position, const Vec3& size, const Vec3& euler) {
    engine::World* w = world();
    SceneNode* rubble = w->createNode("Rubble", node());
    auto* mesh = rubble->addComponent<engine::MeshFilter>(engine::unitCube());
    auto* renderer = rubble->addComponent<engine::MeshRenderer>();
    rubble->addComponent<engine::BoxCollider>();

    // Placed in the tower's frame, then let go: it no longer follows the sinking, spinning tower.
    rubble->setLocalEulerAngles(Vec3(0));
    rubble->setPosition(Vec3(0));
    rubble->setLocalPosition(position);
    rubble->setLocalScale(size);
    rubble->setEulerAngles(euler);
    rubble->setParent(nullptr, true);

    auto* body = rubble->addComponent<engine::Rigidbody>();
    body->setPosition(rubble->position());
    body->setAngularVelocity(Vec3(0));

    renderer->material = m_pStackMat;
    // The level has not been counted up yet, so the piece gets the same colour as the tile it was
    // cut from.
    ColorMesh(mesh);
    if (DustPuffPool* dust = m_dustPuffs.get()) dust->Follow(rubble);
}

void TheStack::AddComboEffect(SceneNode* tile, int count) {
    if (!m_prefab || !tile || count <= 0) return;
    SceneNode* prefab = m_prefab->node();
    const Vec3 scale = tile->localScale();
    // Ring k starts 0.45 k s after the first. Node k of the first few shows rings k, k + nodes,
    // k + 2 nodes, ...: a ring of a node has always ended before the node's next one starts.
    const int nodes = std::min(count, RING_NODES_PER_DROP);
    RetireOldRings(static_cast<std::size_t>(nodes));
    // Counts down so that the ring that starts first is added to m_liveRings last: when old rings
    // are retired, a drop's most delayed node goes before its earlier ones.
    for (int k = nodes - 1; k >= 0; --k) {
        SceneNode* ring = world()->instantiate(*prefab, prefab->parent());
        ring->setActive(true);
        ring->setPosition(tile->position() - Vec3(0, m_fStackHeigh * 0.5f, 0));
        ring->setEulerAngles(tile->eulerAngles());
        ring->setLocalScale({scale.x * 0.12222222f, prefab->localScale().y, scale.z * 0.12222222f});
        if (auto* effect = ring->getComponent<ComboEffect>()) {
            effect->SetUp(m_lastColor, static_cast<float>(k) * 0.45f);
            // The division gives the repeats after a node's first ring. For count 10 and 4 nodes,
            // nodes 0 and 1 repeat twice (rings 0, 4, 8 and 1, 5, 9) and nodes 2 and 3 once (2, 6
            // and 3, 7), ten rings in all, with 1.8 s between the starts of one node.
            effect->Repeat((count - 1 - k) / nodes, static_cast<float>(nodes) * 0.45f);
            m_liveRings.emplace_back(effect);
        }
    }
}

void TheStack::RetireOldRings(std::size_t room) {
    // Drops entries whose ring is gone or about to go, so they don't count towards the limit and
    // the loop below can dereference what remains.
    std::erase_if(m_liveRings,
                  [](const engine::Ref<ComboEffect>& ring) { return !ring || ring->isDestroyPending(); });
    // The sizes are unsigned, so the excess is subtracted only once it is known to be positive.
    // With 254 live rings and room for 4, 258 is over 256 and the 2 oldest go.
    std::size_t retire =
        m_liveRings.size() + room > MAX_LIVE_RINGS ? m_liveRings.size() + room - MAX_LIVE_RINGS : 0;
    // Keeps the loop and the erase inside the list even if `room` alone exceeds the limit.
    retire = std::min(retire, m_liveRings.size());
    for (std::size_t i = 0; i < retire; ++i)
        world()->destroy(m_liveRings[i]->node());
    m_liveRings.erase(m_liveRings.begin(), m_liveRings.begin() + static_cast<std::ptrdiff_t>(retire));
}
