// TheStack: coins, the paid size gain and the end of a run.
#include "game/TheStack.h"

#include <algorithm>

#include "core/MusicHandler.h"
#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "core/SoundManager.h"
#include "core/UserStorage.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "presentation/Math.h"
#include "ui/UIHandler.h"
#include "ui/pages/UIHudMenu.h"
#include "ui/pages/UILoseMenu.h"
#include "ui/pages/UIRateMenu.h"
#include "ui/pages/UITextPopupMenu.h"

using engine::SceneNode;
using engine::Vec3;

namespace {

void showText(const char* text) {
    if (UITextPopupMenu* popup = UITextPopupMenu::instance.get()) popup->ShowText(text, false);
}

void dropTile(SceneNode* tile) {
    if (tile && !tile->getComponent<engine::Rigidbody>()) tile->addComponent<engine::Rigidbody>();
}

} // namespace

void TheStack::GiveCoins(const Vec3& /*position*/, int /*n*/) {
    // The reward coins that burst out here and fly to the HUD's coin icon, adding to "Coins" as
    // they land, come with the run work (they need the HUD canvas and the coin template).
}

void TheStack::UpdateCoin() {
    // Only the icon's relaxation after a pop lives here until the coin flight arrives with the run
    // work; it runs every frame, also after the run has ended.
    if (SceneNode* icon = m_coin.get()) {
        const Vec3 step = PW::Math::StepToDesiredVector3(icon->localScale(), m_coinOrgScaler, 1.0f);
        if (step != Vec3(0)) icon->setLocalScale(icon->localScale() + step * 0.1f);
    }
}

SceneNode* TheStack::LastPlacedTile() const {
    if (theStack.empty()) return nullptr;
    const std::size_t ring = theStack.size();
    return theStack[(static_cast<std::size_t>(m_nStackIndex) + 1) % ring].get();
}

void TheStack::BuyRecuse() {
    const int coins = PlayerPrefs::GetInt(PrefKeys::COINS, 0);
    if (coins < m_recusePrice) {
        showText("Not enough coins!!!");
        if (SoundManager* sounds = SoundManager::instance) sounds->Click();
        return;
    }
    SceneNode* top = LastPlacedTile();
    if (!top) return;

    // Double the top tile on both axes (up to full size), growing towards the tower axis so the
    // outer edge stays where it was.
    const Vec3 p = top->localPosition();
    const Vec3 s = top->localScale();
    m_vStackBounds = {std::min(2.0f * s.x, BOUNDS_SIZE), std::min(2.0f * s.z, BOUNDS_SIZE)};
    const float gx = m_vStackBounds.x - s.x;
    const float gz = m_vStackBounds.y - s.z;
    const float sx = p.x > 0 ? 1.0f : -1.0f;
    const float sz = p.z > 0 ? 1.0f : -1.0f;
    const Vec3 widened = p - Vec3(gx * sx / 2.0f, 0, gz * sz / 2.0f);
    top->setLocalPosition(widened);
    top->setLocalScale(StackScale());
    if (SceneNode* moving = MovingTile()) moving->setLocalScale(StackScale());
    m_fSecondaryPosition = m_bIsMovingOnX ? widened.z : widened.x;
    m_vLastTilePosition = widened;

    if (SoundManager* sounds = SoundManager::instance)
        sounds->PlaySound(SoundManager::EXTRASIZE, 1.0f, false);
    PlayerPrefs::SetInt(PrefKeys::COINS, coins - m_recusePrice);
    m_recusePrice += RECUSE_PRICE_STEP;
    showText("Gain Size");
}

void TheStack::Lose() {
    if (m_bDead) return;
    dropTile(MovingTile());
    m_bDead = true;
    if (SoundManager* sounds = SoundManager::instance) sounds->GameOver();
    if (MusicHandler* music = MusicHandler::instance) music->StopMusic();

    UserStorage* storage = UserStorage::Instance();
    const int best = std::max(storage ? storage->GetLeaderboard(UserStorage::TOP_SCORE) : 0, m_nScoreCount);
    PlayerPrefs::SetInt(TOPSCORE, best);
    if (storage) storage->SubmitLeaderboard(UserStorage::TOP_SCORE, best);

    UIHandler* ui = UIHandler::InstanceT();
    if (ui) ui->Enable(typeid(UIHudMenu), false);
    // Every so many runs, from the fifth launch on, the rate prompt takes the lose page's place.
    if (storage) {
        storage->m_nRateRemainning -= 1;
        if (storage->m_nRateRemainning < 0 && !storage->m_bRated && storage->m_nRunApp >= 5) {
            if (ui) ui->GotoMenu(typeid(UIRateMenu), false, false);
            storage->m_nRateRemainning = 10;
            return;
        }
    }
    if (ui) ui->GotoMenu(typeid(UILoseMenu), false, false);
}

void TheStack::EndGame() {
    if (m_bDead) return;
    if (PlayerPrefs::GetInt(TOPSCORE, 0) < m_nScoreCount) PlayerPrefs::SetInt(TOPSCORE, m_nScoreCount);
    m_bDead = true;
    engine::Log::info("Lose");
    dropTile(MovingTile());
    if (UIHandler* ui = UIHandler::InstanceT()) ui->GotoMenu(typeid(UILoseMenu), false, false);
}

void TheStack::OnButtonClick(const std::string& sceneName) {
    world()->loadScene(sceneName);
}
