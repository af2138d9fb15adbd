// UIHomeMenuTemplate: a light backdrop (the tower and the 3D title logo above it stay in view), the
// title band left to the logo, the prompt with the best score under it and the corner buttons pinned
// to the bottom.
#include "scenes/pages/UIHomeMenuTemplate.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "scenes/kit/HudMetrics.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiBuilder.h"
#include "scenes/pages/SaveNoticeChip.h"
#include "ui/UIBreathe.h"
#include "ui/UIKeepAboveBanner.h"
#include "ui/UIMovHelper.h"
#include "ui/UIShowsCoinCounter.h"
#include "ui/pages/UIHomeMenu.h"
#include "ui/pages/UISettingsBar.h"

using engine::Rgba;
using engine::SceneNode;
using engine::Vec2;

namespace {

constexpr float kMargin = 24;
constexpr Vec2 kSettingsSize{104, 104};
constexpr Vec2 kSoundSize{150, 104};
/// The corner buttons' centres sit this high over the bottom of the safe area.
constexpr float kCornerButtonY = kMargin + 58;

/// Above the corner buttons, over the foot of the tower: the prompt, the stored best under it. The
/// title is the 3D logo of the game scene, in the band above the tower that the page keeps clear.
void addPrompt(UiBuilder& b, UIHomeMenu& page, SceneNode* bottom) {
    SceneNode* prompt = PageKit::Anchored(b, bottom, "Prompt", {0.5f, 0}, {0.5f, 0.5f},
                                          {0, UIHomeMenuTemplate::PROMPT_Y}, {440, 96});
    b.Panel(prompt, "PromptPill", {0, 0}, {440, 96}, PageKit::kNavyGlass, 48)->raycastTarget = false;
    b.Label(prompt, "PromptText", "TAP TO START", 46, {0, 0}, {400, 96}, PageKit::kWhite, true);
    prompt->addComponent<UIBreathe>();
    SceneNode* best = PageKit::Anchored(b, bottom, "BestScore", {0.5f, 0}, {0.5f, 0.5f},
                                        {0, UIHomeMenuTemplate::BEST_Y}, {260, 68});
    b.Panel(best, "BestPill", {0, 0}, {260, 68}, PageKit::kNavyGlass, 34)->raycastTarget = false;
    page.m_bestText = b.Label(best, "Best", "BEST 0", 32, {0, 0}, {240, 68}, PageKit::kWhite, true);
}

/// The vibration switch at the bar's end: its picture is bright while vibrations are on, dim when off.
void addHapticsButton(UiBuilder& b, UIHomeMenu& page, SceneNode* bar, float x, float way) {
    // Its own face colour: the purple of the name button beside it would read as one pair.
    engine::Button* button = b.Button(bar, "HapticsButton", "", {x, 0}, {way, way}, PageKit::kDeepGreen);
    const float icon = way * 0.56f;
    b.Icon(button->node(), "HapticsOff", UiIcons::Icon::Vibrate, {0, 0}, icon, {1, 1, 1, 0.3f});
    page.m_hapticsOn =
        b.Icon(button->node(), "HapticsOn", UiIcons::Icon::Vibrate, {0, 0}, icon, PageKit::kWhite)->node();
}

/// The bar with the ways out and the vibration switch: it slides out to the right of the settings
/// button, from behind it, and hides past the left edge of the screen.
UIMovHelper* addSettingsBar(UiBuilder& b, UIHomeMenu& page, SceneNode* holder) {
    // Five ways and the switch fit between the settings button and the sound switch on the
    // narrowest screen.
    constexpr float kPad = 16, kWay = 58, kGap = 4;
    constexpr float kFirst = kSettingsSize.x * 0.5f + kPad + kWay * 0.5f;
    constexpr float kBarWidth = kFirst + 5 * (kWay + kGap) + kWay * 0.5f + kPad;
    // The slide helper moves the holder; the panel's shadow is a sibling of the panel and must
    // move with it.
    SceneNode* barNode = b.Rect(holder, "SettingsBarHolder", {kBarWidth * 0.5f, 0}, {kBarWidth, 96});
    b.Panel(barNode, "SettingsBarPanel", {0, 0}, {kBarWidth, 96}, PageKit::kNavyGlass, 48)->raycastTarget =
        false;
    struct Way {
        const char* name;
        UiIcons::Icon icon;
        Rgba face;
    };
    // Rate, more games, the maker's page (a heart: "like us"), invite a friend, the player's name.
    const Way ways[] = {{"RateButton", UiIcons::Icon::Star, PageKit::kOrange},
                        {"MoreGamesButton", UiIcons::Icon::MoreGames, PageKit::kGreen},
                        {"FBButton", UiIcons::Icon::Heart, PageKit::kBlue},
                        {"InviteButton", UiIcons::Icon::Share, PageKit::kCoral},
                        {"NameButton", UiIcons::Icon::Person, PageKit::kPurple}};
    float x = kFirst - kBarWidth * 0.5f;
    for (const Way& w : ways) {
        b.IconButton(barNode, w.name, w.icon, {x, 0}, {kWay, kWay}, w.face);
        x += kWay + kGap;
    }
    addHapticsButton(b, page, barNode, x, kWay);
    auto* mover = barNode->addComponent<UIMovHelper>();
    // Hidden, its right end is past the screen's left edge by more than any safe-area inset.
    const float out = kBarWidth + kMargin + kSettingsSize.x * 0.5f + HudMetrics::HIDDEN_CLEARANCE;
    b.Rect(barNode, "markerOut", {0, 0}, {1, 1})->setLocalPosition({-out, 0, 0});
    return mover;
}

/// Bottom left: the settings button with its bar.
void addSettings(UiBuilder& b, UIHomeMenu& page, SceneNode* bottom) {
    SceneNode* settings =
        PageKit::Anchored(b, bottom, "Settings", {0, 0}, {0.5f, 0.5f},
                          {kMargin + kSettingsSize.x * 0.5f, kCornerButtonY}, kSettingsSize);
    UIMovHelper* mover = addSettingsBar(b, page, settings);
    engine::Button* button =
        b.IconButton(settings, "SettingsButton", UiIcons::Icon::Gear, {0, 0}, kSettingsSize, PageKit::kBlue);
    // The gear turns as the bar slides out and back.
    SceneNode* arrow = button->node()->findChild("Icon");
    arrow->setLocalEulerAngles({0, 0, UISettingsBar::ARROW_CLOSED});
    auto* bar = settings->addComponent<UISettingsBar>();
    bar->m_arrow = arrow;
    bar->m_settingsBar = mover;
    page.m_settingsBar = bar;
}

/// Bottom right: the sound and music switch.
void addSoundButton(UiBuilder& b, UIHomeMenu& page, SceneNode* bottom) {
    engine::Button* button = b.Button(bottom, "SoundButton", "", {0, 0}, kSoundSize, PageKit::kPurple);
    SceneNode* n = PageKit::Pin(button->node(), {1, 0}, {-kMargin - kSoundSize.x * 0.5f, kCornerButtonY});
    // Both states drawn: the slashed speaker and note lie under the live ones, which come with a
    // patch of the face that hides the slash while their switch is on.
    constexpr float kIcon = 60;
    b.Icon(n, "SoundOff", UiIcons::Icon::SpeakerOff, {-34, 0}, kIcon, PageKit::kWhite);
    b.Icon(n, "MusicOff", UiIcons::Icon::NoteOff, {34, 0}, kIcon, PageKit::kWhite);
    auto on = [&](const char* name, UiIcons::Icon icon, float x) {
        engine::UiImage* patch =
            b.Image(n, name, {x, 0}, Vec2(kIcon + 4), PageKit::kPurple, b.RoundedSprite(12));
        patch->raycastTarget = false;
        b.Icon(patch->node(), "Icon", icon, {0, 0}, kIcon, PageKit::kWhite);
        return patch->node();
    };
    page.m_soundOn = on("SoundOn", UiIcons::Icon::Speaker, -34);
    page.m_musicOn = on("MusicOn", UiIcons::Icon::Note, 34);
}

/// The way to the coin shop, under the HUD's coin counter in the safe area's top-left corner: the
/// coins and what they buy together, the top-right corner left to the cross-promotion's plus.
void addShopButton(UiBuilder& b, UIHomeMenu& page) {
    constexpr float kGap = 16;
    const Vec2 at{HudMetrics::COUNTER_MARGIN,
                  -(HudMetrics::COUNTER_MARGIN + HudMetrics::COUNTER_SIZE.y + kGap)};
    SceneNode* corner =
        PageKit::Anchored(b, PageTemplate::SafeArea(page), "ShopCorner", {0, 1}, {0, 1}, at, {184, 76});
    b.Button(corner, "ShopButton", "SHOP", {0, 0}, {176, 72}, PageKit::kOrange, PageKit::kNavy, 34);
}

/// The bottom band across the safe area, lifted over the banner's strip where that is taller than
/// the room left under the buttons.
SceneNode* addBottom(UiBuilder& b, SceneNode* safe) {
    SceneNode* bottom = b.Rect(safe, "Bottom", {0, 0}, {0, UIHomeMenuTemplate::PROMPT_Y + 60});
    auto* rt = bottom->getComponent<engine::RectTransform>();
    rt->setAnchors({0, 0}, {1, 0});
    rt->setPivot({0.5f, 0});
    rt->setSizeDelta({0, UIHomeMenuTemplate::PROMPT_Y + 60});
    rt->setAnchoredPosition({0, 0});
    auto* keep = bottom->addComponent<UIKeepAboveBanner>();
    // The corner buttons' shadows up to the prompt's.
    keep->m_vBoxMin = {-360, kCornerButtonY - kSettingsSize.y * 0.5f - 14};
    keep->m_vBoxMax = {360, UIHomeMenuTemplate::PROMPT_Y + 48 + 12};
    return bottom;
}

} // namespace

void UIHomeMenuTemplate::Build(engine::World& world, engine::SceneNode& folder) {
    // A light veil: the tower keeps its colours, the white title still reads.
    auto* page = PageTemplate::Create<UIHomeMenu>(world, folder, "UIHomeMenu", 0.22f);
    page->node()->addComponent<UIShowsCoinCounter>();
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    SceneNode* bottom = addBottom(b, PageTemplate::SafeArea(*page));
    addPrompt(b, *page, bottom);
    addSettings(b, *page, bottom);
    addSoundButton(b, *page, bottom);
    addShopButton(b, *page);
    // Above the prompt, lifted with it over the banner: seen before the first tap, never under a button.
    SaveNoticeChip::Add(b, bottom, {0.5f, 0},
                        {0, UIHomeMenuTemplate::PROMPT_Y + 48 + 24 + SaveNoticeChip::SIZE.y * 0.5f});
}

// The first page, under every other.
PageRegistration UIHomeMenuTemplate::Registration() {
    return PageAt<&UIHomeMenuTemplate::Build>(10);
}
