// TheStack: dropping the moving tile, cutting off the overhang as rubble, combo rings, the reward.
#include "game/TheStack.h"

#include <algorithm>
#include <cmath>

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
#include "ui/pages/UITextPopupMenu.h"

using engine::SceneNode;
using engine::Vec3;

namespace {

void playSound(SoundManager::SOUND sound) {
    if (SoundManager* sounds = SoundManager::instance) sounds->PlaySound(sound, 1.0f, false);
}

void showText(const char* text) {
    if (UITextPopupMenu* popup = UITextPopupMenu::instance.get()) popup->ShowText(text, false);
}

} // namespace

bool TheStack::PlaceTile() {
    SceneNode* tile = MovingTile();
    if (!tile) return false;

    // The placing axis is the one the tile swung along; the cross axis is the other one.
    const int axis = m_bIsMovingOnX ? 0 : 2;
    const float offset = m_vLastTilePosition[axis] - tile->localPosition()[axis];
    int rings = 0;
    if (std::abs(offset) > ERROR_MARGIN) {
        if (!CutTile(*tile, axis)) return false;
    } else {
        rings = SnapTile(*tile, axis);
    }

    AddComboEffect(tile, rings);
    if (PerfectSparkle* sparkle = m_perfectEffect.get(); sparkle && rings > 0)
        sparkle->Play(*tile, tile->position() + Vec3(0, m_fStackHeigh * 0.5f, 0), m_lastColor, m_nCombo);
    const Vec3 placed = tile->localPosition();
    m_fSecondaryPosition = m_bIsMovingOnX ? placed.x : placed.z;
    m_bIsMovingOnX = !m_bIsMovingOnX;
    PayReward(tile);
    return true;
}

bool TheStack::CutTile(SceneNode& tile, int axis) {
    const int cross = axis == 0 ? 2 : 0;
    float& bounds = axis == 0 ? m_vStackBounds.x : m_vStackBounds.y;
    const Vec3 current = tile.localPosition();
    const float c = current[axis];
    const float last = m_vLastTilePosition[axis];
    const float d = last - c;
    const float a = std::abs(d);

    playSound(SoundManager::WRONG);
    m_nCombo = 0;
    bounds -= a;
    if (bounds <= 0) return false;
    tile.setLocalScale(StackScale());

    // The overhang, at the tile's current height and cross coordinate.
    Vec3 rubblePosition = current;
    rubblePosition[axis] = d > 0 ? c - bounds * 0.5f : c + bounds * 0.5f;
    Vec3 rubbleSize(0, m_fStackHeigh, 0);
    rubbleSize[axis] = a;
    rubbleSize[cross] = tile.localScale()[cross];
    CreateRubble(rubblePosition, rubbleSize, tile.eulerAngles());

    // What stays is the overlap with the tile below.
    Vec3 placed(0, static_cast<float>(m_nScoreCount) * m_fStackHeigh, 0);
    placed[axis] = (last + c) * 0.5f;
    placed[cross] = m_vLastTilePosition[cross];
    tile.setLocalPosition(placed);
    return true;
}

int TheStack::SnapTile(SceneNode& tile, int axis) {
    float& bounds = axis == 0 ? m_vStackBounds.x : m_vStackBounds.y;
    const float last = m_vLastTilePosition[axis];
    const int old = m_nCombo;
    float gain = 0;
    if (old >= COMBO_START_GAIN) {
        const float grown = std::min(bounds + STACK_BOUNDS_GAIN, BOUNDS_SIZE);
        gain = grown - bounds;
        bounds = grown;
        tile.setLocalScale(StackScale());
    }
    // Snap onto the tile below; regained width grows towards the tower axis so the outer edge
    // stays flush with the tile below.
    const float g = last > 0 ? -gain : gain;
    Vec3 snapped = m_vLastTilePosition;
    snapped[axis] = last + g * 0.5f;
    snapped.y = static_cast<float>(m_nScoreCount) * m_fStackHeigh;
    tile.setLocalPosition(snapped);
    m_nCombo = old + 1;
    HapticFeedback::Perfect();
    if (gain != 0) {
        playSound(SoundManager::EXTRASIZE);
        showText("Gain Size");
    } else {
        playSound(static_cast<SoundManager::SOUND>(SoundManager::RIGHT_STEP01 + std::min(old, 2)));
    }
    return old + 1;
}

void TheStack::PayReward(SceneNode* tile) {
    // Coins burst out where the tile is on screen: pixels from the screen centre, then HUD units.
    Vec3 from(0);
    engine::Camera* camera = engine::Camera::main();
    if (camera && camera->node()->world() == world()) {
        from = camera->worldToScreenPoint(tile->position());
        from.x -= static_cast<float>(engine::Screen::width()) * 0.5f;
        from.y -= static_cast<float>(engine::Screen::height()) * 0.5f;
        if (const HudLink* hud = HudLink::instance.get()) from = hud->GetPosFromScreenPos(from);
    }
    GiveCoins(from, m_nCombo + 1);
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
    for (int k = nodes - 1; k >= 0; --k) {
        SceneNode* ring = world()->instantiate(*prefab, prefab->parent());
        ring->setActive(true);
        ring->setPosition(tile->position() - Vec3(0, m_fStackHeigh * 0.5f, 0));
        ring->setEulerAngles(tile->eulerAngles());
        ring->setLocalScale({scale.x * 0.12222222f, prefab->localScale().y, scale.z * 0.12222222f});
        if (auto* effect = ring->getComponent<ComboEffect>()) {
            effect->SetUp(m_lastColor, static_cast<float>(k) * 0.45f);
            effect->Repeat((count - 1 - k) / nodes, static_cast<float>(nodes) * 0.45f);
            m_liveRings.emplace_back(effect);
        }
    }
}

void TheStack::RetireOldRings(std::size_t room) {
    std::erase_if(m_liveRings,
                  [](const engine::Ref<ComboEffect>& ring) { return !ring || ring->isDestroyPending(); });
    std::size_t retire =
        m_liveRings.size() + room > MAX_LIVE_RINGS ? m_liveRings.size() + room - MAX_LIVE_RINGS : 0;
    retire = std::min(retire, m_liveRings.size());
    for (std::size_t i = 0; i < retire; ++i)
        world()->destroy(m_liveRings[i]->node());
    m_liveRings.erase(m_liveRings.begin(), m_liveRings.begin() + static_cast<std::ptrdiff_t>(retire));
}
