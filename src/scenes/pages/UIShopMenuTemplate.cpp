// UIShopMenuTemplate: a pale veil over the game; the way back, the title and the balance pinned to the top
// of the safe area, the pager and the carousel in its middle (shrunk to fit a short screen), the buy
// button pinned to its bottom above the banner's strip.
#include "scenes/pages/UIShopMenuTemplate.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "engine/render/Image.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextureLibrary.h"
#include "game/TowerSkins.h"
#include "input/RadiusTouchUI.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiArt.h"
#include "scenes/kit/UiBuilder.h"
#include "scenes/pages/UITextPopupMenuTemplate.h"
#include "ui/ScrollRectSnap_CS.h"
#include "ui/ScrollSnapRect.h"
#include "ui/UIKeepAboveBanner.h"
#include "ui/UISnapItem.h"
#include "ui/pages/UIPenItem.h"
#include "ui/pages/UIShopMenu.h"
#include "ui/pages/UISkinItem.h"

using engine::Rgba;
using engine::SceneNode;
using engine::Vec2;

namespace {

// The top bar, in units from the top edge.
constexpr float kTopInset = 20;
constexpr float kTopBarHeight = 104;
constexpr float kTitleWidth = 280;
constexpr float kHeaderHeight = 170;
constexpr float kCoinPillWidth = 196;
// The middle, around its centre: the pager, its page icons and the carousel.
constexpr Vec2 kCardSize{420, 380};
constexpr Vec2 kPagerSize{520, 400};
constexpr float kPagerY = 150;
constexpr float kIconsY = -75;
constexpr float kIconSpacing = 30;
constexpr float kCarouselY = -170;
constexpr Vec2 kCarouselSize{600, 120};
constexpr float kChipSpacing = 112;
constexpr float kChipSize = 96;
constexpr float kMiddleTop = kPagerY + kCardSize.y / 2 + 2;
constexpr float kMiddleBottom = kCarouselY - kCarouselSize.y / 2 - 2;
/// The text popup's line ("Not enough coins!!!") shows under the top bar, where the game's pages
/// leave room for it; the middle keeps clear of that band as well as it rises.
constexpr float kPopupBandBottom =
    UITextPopupMenuTemplate::LINE_START + UITextPopupMenuTemplate::LINE_HEIGHT * 0.5f + 10;
// The bottom row: the button's box above the row's bottom edge (the banner's strip lifts the row).
constexpr float kButtonY = 88;
constexpr Vec2 kButtonSize{440, 120};
/// The bottom row's box starts under the button's shadow; the row keeps 12 over the banner's strip.
constexpr float kRowBoxBottom = kButtonY - kButtonSize.y / 2 - 8;
constexpr float kRowMargin = 12;

constexpr Rgba kCardFace{0.97f, 0.97f, 1.0f, 1};
constexpr Rgba kVeil{0.05f, 0.06f, 0.16f, 0.62f};
constexpr Rgba kClear{1, 1, 1, 0};
/// A light veil over the game, as pale as the sky: the text popup's navy line reads on it.
constexpr Rgba kBackdrop{0.82f, 0.86f, 0.97f, 1};
constexpr Rgba kCaption{0.13f, 0.16f, 0.32f, 1};
constexpr Rgba kDot{0.13f, 0.16f, 0.32f, 0.75f};

/// Painted once per process and skin, when the shop first needs it: every later page build (a new
/// world, a test) copies the pixels instead of painting again.
const engine::Image& previewImage(const TowerSkin& skin, UIShopMenuTemplate::PreviewPainter paint) {
    static std::map<int, engine::Image> painted;
    auto it = painted.find(skin.id);
    if (it == painted.end())
        it = painted
                 .emplace(skin.id, paint(UIShopMenuTemplate::PREVIEW_SIZE, skin.palette,
                                         UIShopMenuTemplate::PREVIEW_SAMPLES))
                 .first;
    return it->second;
}

/// The painter of the page being built (Build's argument), for the pictures it leaves to paint later.
UIShopMenuTemplate::PreviewPainter g_painter = nullptr;

/// The skin's picture in the UI's library: blank until the page paints it (see m_pendingPictures).
std::shared_ptr<engine::UiSprite> previewSprite(engine::UiTextureLibrary* textures, const TowerSkin& skin,
                                                UIShopMenu& page) {
    if (!textures) return nullptr;
    const std::string name = "Shop/skin_" + std::to_string(skin.id);
    engine::UiTexture* texture = textures->find(name);
    if (!texture && g_painter) {
        const int size = UIShopMenuTemplate::PREVIEW_SIZE;
        // Clear until then, and taking no memory while the shop is never opened.
        texture = textures->add(name, engine::UiTexture::painted(size, size, {0, 0, 0, 0}, {}));
        page.m_pendingPictures.emplace_back(
            [texture, palette = skin.palette, id = skin.id, paint = g_painter] {
                const engine::Image& image = previewImage({id, "", palette}, paint);
                if (image.width != texture->width() || image.height != texture->height()) return;
                std::memcpy(texture->pixels(), image.pixels.data(), image.pixels.size());
                texture->markChanged();
            });
    }
    return engine::UiSprite::create(texture);
}

void addTopBar(UiBuilder& b, UIShopMenu& page) {
    SceneNode* root = PageTemplate::SafeArea(page);
    SceneNode* back = PageKit::Anchored(b, root, "BackCorner", {0, 1}, {0, 1}, {kTopInset, -kTopInset},
                                        {kTopBarHeight, kTopBarHeight});
    b.IconButton(back, "BackButton", UiIcons::Icon::Back, {0, 0}, {96, 96}, PageKit::kBlue);

    // Between the corners (a page is never narrower than the reference), the caption under it; both
    // clear of the band the text popup rises through.
    SceneNode* title = PageKit::Anchored(b, root, "Header", {0.5f, 1}, {0.5f, 1}, {0, -kTopInset},
                                         {kTitleWidth, kHeaderHeight});
    b.Label(title, "Title", "SHOP", 72, {0, kHeaderHeight / 2 - 52}, {kTitleWidth, 96}, PageKit::kNavy, true);
    b.Label(title, "Caption", "TOWER SKINS", 30, {0, kHeaderHeight / 2 - 136}, {kTitleWidth, 44}, kCaption,
            true);

    SceneNode* coins = PageKit::Anchored(b, root, "CoinCorner", {1, 1}, {1, 1}, {-kTopInset, -kTopInset - 10},
                                         {kCoinPillWidth, 80});
    b.Panel(coins, "CoinPill", {0, 0}, {kCoinPillWidth, 80}, PageKit::kNavyGlass, 40)->raycastTarget = false;
    PageKit::Coin(b, coins, "CoinIcon", {-62, 0}, 50);
    page.m_coinText = b.Label(coins, "CoinText", "0", 38, {30, 0}, {124, 60}, PageKit::kWhite, true,
                              engine::TextAnchor::MiddleLeft);
}

/// A closed padlock: the shackle (a ring cut by the body) over a rounded body.
void addPadlock(UiBuilder& b, SceneNode* parent, Vec2 at) {
    b.Image(parent, "Shackle", at + Vec2(0, 34), {72, 84}, PageKit::kWhite, b.RoundedSprite(34))
        ->raycastTarget = false;
    b.Image(parent, "ShackleHole", at + Vec2(0, 30), {40, 60}, {0.25f, 0.27f, 0.38f, 1}, b.RoundedSprite(18))
        ->raycastTarget = false;
    b.Image(parent, "LockBody", at + Vec2(0, -14), {104, 80}, PageKit::kWhite, b.RoundedSprite(16))
        ->raycastTarget = false;
    b.Image(parent, "KeyHole", at + Vec2(0, -10), {16, 30}, {0.25f, 0.27f, 0.38f, 1}, b.RoundedSprite(7))
        ->raycastTarget = false;
}

/// One page of the pager: the skin's card, its UIPenItem (the behaviour) and UISkinItem (its parts).
UIPenItem* addSkinPage(UiBuilder& b, engine::UiTextureLibrary* textures,
                       const std::shared_ptr<engine::UiSprite>& disc, SceneNode* content,
                       const TowerSkin& skin, UIShopMenu& page) {
    char name[16];
    std::snprintf(name, sizeof name, "Skin%02d", skin.id);
    SceneNode* root = b.Rect(content, name, {0, 0}, kPagerSize);
    // The whole card is the item's button: everything on it is its own, under its (clear) face.
    SceneNode* card = b.Rect(root, "UseButton", {0, 0}, kCardSize);
    auto* hit = card->addComponent<engine::UiImage>();
    hit->color = kClear;
    card->addComponent<RadiusTouchUI>();
    card->addComponent<engine::Button>()->targetGraphic = hit;

    b.Panel(card, "Card", {0, 0}, kCardSize, kCardFace, 36)->raycastTarget = false;
    b.Label(card, "Name", skin.name, 40, {0, 158}, {300, 56}, PageKit::kNavy, true);
    char number[16];
    std::snprintf(number, sizeof number, "#%02d", skin.id);
    b.Label(card, "Number", number, 26, {-150, 168}, {90, 40}, {0.26f, 0.29f, 0.42f, 1}, true,
            engine::TextAnchor::MiddleLeft);
    engine::UiImage* picture =
        b.Image(card, "Image", {0, 2}, {262, 262}, PageKit::kWhite, previewSprite(textures, skin, page));
    picture->raycastTarget = false;

    engine::UiImage* veil = b.Image(card, "LockedFrame", {0, 2}, {262, 262}, kVeil, b.RoundedSprite(52));
    veil->raycastTarget = false;
    addPadlock(b, veil->node(), {0, 0});
    PageKit::Coin(b, veil->node(), "PriceCoin", {-54, -162}, 44);
    b.Label(veil->node(), "PriceText", std::to_string(UIPenItem::PRICE), 38, {36, -162}, {120, 52},
            PageKit::kNavy, true, engine::TextAnchor::MiddleLeft);

    engine::UiImage* mark = b.Image(card, "Selected", {180, 164}, {68, 68}, PageKit::kDeepGreen, disc);
    mark->raycastTarget = false;
    b.Label(mark->node(), "Check", "\u2714", 38, {0, 0}, {68, 68}, PageKit::kWhite, true);

    auto* item = root->addComponent<UIPenItem>();
    item->m_nID = skin.id;
    item->m_lockedFrame = veil->node();
    item->m_penImage = picture;
    item->m_selected = mark;
    auto* parts = root->addComponent<UISkinItem>();
    parts->m_nID = skin.id;
    parts->m_nCost = UIPenItem::PRICE;
    parts->m_sTag = skin.name;
    return item;
}

void addPager(UiBuilder& b, engine::World& world, engine::UiTextureLibrary* textures, SceneNode* middle,
              UIShopMenu& page) {
    SceneNode* view = b.Rect(middle, "Pager", {0, kPagerY}, kPagerSize);
    view->addComponent<engine::UiImage>()->color = kClear; // catches drags between the cards
    view->addComponent<engine::RectMask2D>();              // one card in view, on any screen
    auto* scroll = view->addComponent<engine::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->inertia = false; // the pager glides to a page instead
    SceneNode* content = world.createNode("PagerContent", view);
    auto* contentRect = content->addComponent<engine::RectTransform>();
    contentRect->setAnchors({0.5f, 0}, {0.5f, 1});
    contentRect->setSizeDelta({0, 0});
    scroll->content = contentRect;

    std::shared_ptr<engine::UiSprite> disc = textures ? UiArt(*textures).Disc(68) : nullptr;
    for (const TowerSkin& skin : TowerSkins::All())
        page.m_items.emplace_back(addSkinPage(b, textures, disc, content, skin, page));

    const float arrowX = kPagerSize.x / 2 - 10;
    engine::Button* prev = b.Button(middle, "PrevButton", "\u25C0", {-arrowX, kPagerY}, {60, 96},
                                    PageKit::kNavyGlass, PageKit::kWhite, 32);
    engine::Button* next = b.Button(middle, "NextButton", "\u25B6", {arrowX, kPagerY}, {60, 96},
                                    PageKit::kNavyGlass, PageKit::kWhite, 32);

    const int count = static_cast<int>(TowerSkins::All().size());
    SceneNode* icons = b.Rect(middle, "PageIcons", {0, kIconsY}, {count * kIconSpacing, kIconSpacing});
    std::shared_ptr<engine::UiSprite> unselected = textures ? UiArt(*textures).Disc(14) : nullptr;
    std::shared_ptr<engine::UiSprite> selected = textures ? UiArt(*textures).Disc(24) : nullptr;
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * kIconSpacing;
        b.Image(icons, "PageIcon" + std::to_string(i), {x, 0}, {14, 14}, kDot, unselected)->raycastTarget =
            false;
    }

    // After the scroll view on the node: it sees each drag once the view has moved the content.
    auto* pager = view->addComponent<ScrollSnapRect>();
    pager->prevButton = prev->node();
    pager->nextButton = next->node();
    pager->unselectedPage = unselected;
    pager->selectedPage = selected;
    pager->pageSelectionIcons = icons;
    page.m_pager = pager;
}

void addCarousel(UiBuilder& b, engine::UiTextureLibrary* textures, SceneNode* middle, UIShopMenu& page) {
    SceneNode* view = b.Rect(middle, "Carousel", {0, kCarouselY}, kCarouselSize);
    view->addComponent<engine::UiImage>()->color = kClear;
    view->addComponent<engine::RectMask2D>(); // chips wrap round out of sight
    b.Panel(view, "Focus", {0, 0}, {kChipSize + 20, kChipSize + 20}, PageKit::kNavyGlass, 30)->raycastTarget =
        false;
    auto* scroll = view->addComponent<engine::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted; // it never runs out of chips
    const auto skins = TowerSkins::All();
    const int count = static_cast<int>(skins.size());
    const float loop = static_cast<float>(count) * kChipSpacing;
    SceneNode* strip = b.Rect(view, "Strip", {0, 0}, {loop, kCarouselSize.y});
    scroll->content = strip->getComponent<engine::RectTransform>();

    auto* carousel = view->addComponent<ScrollRectSnap_CS>();
    carousel->m_listHolder = strip->getComponent<engine::RectTransform>();
    carousel->centerMarker =
        b.Rect(view, "CentreMarker", {0, 0}, {1, 1})->getComponent<engine::RectTransform>();
    carousel->m_leftMarker =
        b.Rect(view, "LeftMarker", {-loop / 2, 0}, {1, 1})->getComponent<engine::RectTransform>();
    carousel->m_rightMarker =
        b.Rect(view, "RightMarker", {loop / 2, 0}, {1, 1})->getComponent<engine::RectTransform>();
    for (int i = 0; i < count; ++i) {
        // Chip 0 in the middle, the first half to its right, the rest wrapped round to its left.
        const int slot = (i + count / 2) % count - count / 2;
        const float x = static_cast<float>(slot) * kChipSpacing;
        SceneNode* chip = b.Rect(strip, "Chip", {x, 0}, {kChipSize, kChipSize});
        auto* face = chip->addComponent<engine::UiImage>();
        face->sprite = previewSprite(textures, skins[static_cast<std::size_t>(i)], page);
        chip->addComponent<RadiusTouchUI>();
        chip->addComponent<engine::Button>()->targetGraphic = face;
        auto* item = chip->addComponent<UISnapItem>();
        item->m_nID = i;
        carousel->m_list.emplace_back(item);
    }

    auto* trigger = view->addComponent<engine::EventTrigger>();
    const engine::Ref<ScrollRectSnap_CS> snap(carousel);
    trigger->beginDrag.addListener([snap](engine::PointerEventData&) {
        if (snap) snap->StartDrag();
    });
    trigger->endDrag.addListener([snap](engine::PointerEventData&) {
        if (snap) snap->EndDrag();
    });
    page.m_carousel = carousel;
}

void addMiddle(UiBuilder& b, engine::World& world, engine::UiTextureLibrary* textures, UIShopMenu& page) {
    SceneNode* middle = b.Rect(PageTemplate::SafeArea(page), "Middle", {0, 0},
                               {PageTemplate::kReference.x, kMiddleTop - kMiddleBottom});
    // Between the top bar and the buy button on any screen: lifted, lowered or shrunk to fit.
    auto* keep = middle->addComponent<UIKeepAboveBanner>();
    keep->m_vBoxMin = {-PageTemplate::kReference.x / 2, kMiddleBottom};
    keep->m_vBoxMax = {PageTemplate::kReference.x / 2, kMiddleTop};
    keep->m_fTopMargin = kPopupBandBottom;
    // Over the buy button, wherever the banner's strip lifts it (its bottom row's own rule).
    keep->m_fMargin = kButtonY + kButtonSize.y / 2 - kRowBoxBottom + kRowMargin + 16;
    keep->m_bMayShrink = true;
    addPager(b, world, textures, middle, page);
    addCarousel(b, textures, middle, page);
}

void addBottom(UiBuilder& b, UIShopMenu& page) {
    SceneNode* row = PageKit::Anchored(b, PageTemplate::SafeArea(page), "Bottom", {0.5f, 0}, {0.5f, 0},
                                       {0, 0}, {720, 200});
    auto* keep = row->addComponent<UIKeepAboveBanner>();
    keep->m_vBoxMin = {-kButtonSize.x / 2, kRowBoxBottom};
    keep->m_fMargin = kRowMargin;
    keep->m_vBoxMax = {kButtonSize.x / 2, kButtonY + kButtonSize.y / 2};
    engine::Button* buy = b.Button(row, "BuyButton", UIShopMenu::SELECTED_LABEL, {0, kButtonY - 100},
                                   kButtonSize, PageKit::kDeepGreen, PageKit::kWhite, 44);
    page.m_actionText = buy->node()->findChild("Label")->getComponent<engine::UiText>();
}

} // namespace

void UIShopMenuTemplate::Build(engine::World& world, engine::SceneNode& folder, PreviewPainter paint) {
    g_painter = paint;
    auto* page = PageTemplate::Create<UIShopMenu>(world, folder, "UIShopMenu", kBackdrop.a);
    PageTemplate::Cover(*page, kBackdrop);
    engine::UiSystem* ui = engine::UiSystem::current();
    engine::UiTextureLibrary* textures = ui ? &ui->textures() : nullptr;
    UiBuilder b(world, textures);
    addTopBar(b, *page);
    addMiddle(b, world, textures, *page);
    addBottom(b, *page);
}

PageRegistration UIShopMenuTemplate::Registration() {
    return {130, [](engine::World& world, engine::SceneNode& folder, const PageNeeds& needs) {
                Build(world, folder, needs.paintPreview);
            }};
}
