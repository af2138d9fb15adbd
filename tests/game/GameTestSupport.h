// A small tower world for the controller's tests, with listeners in place of sound, popup and HUD.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/MusicHandler.h"
#include "core/PlayerPrefs.h"
#include "core/SoundManager.h"
#include "engine/host/App.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "game/ComboEffect.h"
#include "game/MovingTile.h"
#include "game/Stack.h"
#include "game/TheStack.h"
#include "presentation/Hud.h"
#include "scenes/IngameScene.h"
#include "support/RecordingGamesService.h"
#include "ui/pages/UITextPopupMenu.h"

namespace game_test {

using engine::SceneNode;
using engine::Vec3;

class RecordingSounds : public engine::Behaviour<RecordingSounds, SoundManager> {
public:
    std::vector<SoundManager::SOUND> played;
    int clicks = 0, gameOvers = 0, coins = 0;
    void PlaySound(SOUND sound, float, bool) override { played.push_back(sound); }
    void Click() override { ++clicks; }
    void GameOver() override { ++gameOvers; }
    void Coin() override { ++coins; }
    SOUND last() const { return played.empty() ? COUNT : played.back(); }
};

class RecordingMusic : public engine::Behaviour<RecordingMusic, MusicHandler> {
public:
    std::vector<std::string> calls;
    void Play(MUSIC, bool loop) override { calls.push_back(loop ? "play-loop" : "play"); }
    void StopMusic() override { calls.push_back("stop"); }
};

class RecordingPopup : public engine::Behaviour<RecordingPopup, UITextPopupMenu> {
public:
    std::vector<std::string> texts;
    void ShowText(const std::string& text, bool) override { texts.push_back(text); }
};

/// A HUD whose rescue button covers the screen's lower-left quarter.
class ButtonHud : public engine::Behaviour<ButtonHud, Hud> {
public:
    bool IsInClickZone(const Vec3& s) const override { return s.x <= 100 && s.y <= 100; }
};

inline const std::array<engine::Rgba8, 4> kPalette = {
    {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {100, 100, 100, 255}}};

/// A holder, a ring of `tiles` tiles of scale (width, height, width) stacked below the origin,
/// limit markers, a combo-ring template, and the controller after its first frame. No physics and
/// no renderer: the controller's own logic only. Frames are 1/60 s.
struct TowerWorld {
    engine::LogCapture log; // the singletons announce themselves; keep the test output clean
    engine::MemoryPreferenceStore prefs;
    test::RecordingGamesService games;
    std::unique_ptr<engine::World> worldPtr = std::make_unique<engine::World>();
    engine::World& world = *worldPtr;
    engine::HeadlessBackend backend;
    engine::App app{world, backend};
    RecordingSounds* sounds = nullptr;
    RecordingMusic* music = nullptr;
    RecordingPopup* popup = nullptr;
    SceneNode* holder = nullptr;
    SceneNode* tower = nullptr;
    SceneNode* above = nullptr;
    SceneNode* behide = nullptr;
    TheStack* stack = nullptr;

    explicit TowerWorld(int tiles = 6, float width = 1.0f, float height = 0.1f) {
        engine::Time::reset();
        engine::Input::reset();
        PlayerPrefs::Install(&prefs);
        sounds = world.createNode("Sounds")->addComponent<RecordingSounds>();
        music = world.createNode("Music")->addComponent<RecordingMusic>();
        popup = world.createNode("Popup")->addComponent<RecordingPopup>();
        above = world.createNode("AboveLimit");
        above->setPosition({0, 0.05f, 0});
        behide = world.createNode("BehideLimit");
        behide->setPosition({0, -100, 0});

        SceneNode* ring = world.createNode("ComboRing");
        ring->addComponent<engine::MeshFilter>(IngameScene::ComboRingMesh(4, 4.5f));
        ring->addComponent<engine::MeshRenderer>();
        auto* effect = ring->addComponent<ComboEffect>();
        ring->setActive(false);

        holder = world.createNode("Holder");
        tower = world.createNode("Tower", holder);
        for (int i = 0; i < tiles; ++i) {
            SceneNode* tile = world.createNode("Tile" + std::to_string(i), tower);
            const int depth = i == tiles - 1 ? 0 : i + 1; // the foot moves up first, as in the game
            tile->setLocalPosition({0, -static_cast<float>(depth) * height, 0});
            tile->setLocalScale({width, height, width});
            tile->addComponent<engine::MeshFilter>(engine::unitCube());
            tile->addComponent<engine::MeshRenderer>();
            tile->addComponent<engine::BoxCollider>();
        }
        stack = tower->addComponent<TheStack>();
        stack->m_gameColors = kPalette;
        stack->m_pAboveLimit = above;
        stack->m_pBehideLimit = behide;
        stack->m_pHolder = holder;
        stack->m_prefab = effect;
        app.tick();
    }
    ~TowerWorld() {
        worldPtr.reset();
        PlayerPrefs::Install(nullptr);
    }
    TowerWorld(const TowerWorld&) = delete;
    TowerWorld& operator=(const TowerWorld&) = delete;

    SceneNode* moving() const { return stack->MovingTile(); }
    std::vector<SceneNode*> rubble() const {
        std::vector<SceneNode*> out;
        for (const auto& root : world.activeScene().roots())
            if (root->name() == "Rubble" && !root->isDestroyPending()) out.push_back(root.get());
        return out;
    }
    std::size_t liveRings() { return world.findObjectsOfType<ComboEffect>().size(); }
    /// Rings still to be shown by the live ring nodes (a node may stand for several in a row).
    std::size_t ringsShown() {
        std::size_t n = 0;
        for (ComboEffect* ring : world.findObjectsOfType<ComboEffect>())
            n += static_cast<std::size_t>(ring->RingsLeft());
        return n;
    }
    /// Holds the moving tile still (phase 0, no swing), so a tap drops it where a test puts it.
    void freezeSwing() {
        stack->m_fTileSpeed = 0;
        stack->m_fTileTransform = 0;
    }
    /// Puts the moving tile `offset` away from the tile below along its swing axis.
    void offsetMovingTile(float offset) { game_test::offsetMovingTile(*stack, offset); }
    /// A tap in the middle of the screen, seen by the next frame.
    void tap() { engine::Input::injectTap({360, 640}); }
};

} // namespace game_test
