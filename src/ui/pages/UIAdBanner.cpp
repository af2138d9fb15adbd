// UIAdBanner: following the network's banner each frame, laying the strip out for its height.
#include "ui/pages/UIAdBanner.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/ads/AdBannerSource.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTexture.h"
#include "ui/pages/AdLinkOpener.h"

namespace {

/// Centre-anchored at (anchorX, 0.5) of the strip, in pixels.
void Put(engine::RectTransform* rt, float anchorX, engine::Vec2 centre, engine::Vec2 size) {
    if (!rt) return;
    rt->setAnchors({anchorX, 0.5f}, {anchorX, 0.5f});
    rt->setPivot({0.5f, 0.5f});
    rt->setAnchoredPosition(centre);
    rt->setSizeDelta(size);
}

engine::RectTransform* RectOf(engine::Component* c) {
    return c ? c->getComponent<engine::RectTransform>() : nullptr;
}

constexpr engine::Rgba kInk{0.13f, 0.16f, 0.32f, 1};

/// Light enough (relative luminance above 0.18) that dark text reads better on it than white.
bool LightFace(engine::Rgba8 c) {
    const auto linear = [](std::uint8_t v) {
        const float s = static_cast<float>(v) / 255.0f;
        return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b) > 0.18f;
}

int Px(float v) {
    // Font sizes are rounded to whole pixels and kept at 1 or more: 8.8 gives 9, 0.3 gives 1.
    return std::max(1, static_cast<int>(std::lround(v)));
}

} // namespace

void UIAdBanner::awake() {
    instance = this;
    m_pictureTexture = std::make_shared<engine::UiTexture>();
    UIPage::awake();
    engine::Input::setShield(this);
    // Always on: the strip itself follows the network.
    Enable(true);
    if (engine::RectTransform* strip = m_strip.get()) strip->node()->setActive(false);
}

void UIAdBanner::update() {
    UIPage::update();
    if (m_bTapped) {
        m_bTapped = false;
        ++m_nTaps;
        if (m_shown.creative && !m_shown.creative->link.empty())
            AdLinkOpener::Current().OpenLink(m_shown.creative->link);
    }
    Refresh();
}

void UIAdBanner::onDestroy() {
    if (engine::Input::shield() == this) engine::Input::setShield(nullptr);
}

bool UIAdBanner::covers(engine::Vec2 p) const {
    if (!m_bShowing) return false;
    // The strip's rectangle is in pixels from the top-left corner; input's origin is the lower left.
    const engine::UiRect& r = m_shown.rect;
    const float fromTop = static_cast<float>(engine::Screen::height()) - p.y;
    return p.x >= r.x && p.x < r.x + r.width && fromTop >= r.y && fromTop < r.y + r.height;
}

void UIAdBanner::take(engine::Vec2) {
    m_bTapped = true;
}

void UIAdBanner::Refresh() {
    // The order matters: m_view is this frame's answer only once visibleBanner has run, so its
    // creative is tested last.
    const bool showing = s_source && s_source->visibleBanner(m_view) && m_view.creative;
    engine::RectTransform* strip = m_strip.get();
    if (!strip) return;
    if (showing != m_bShowing) {
        m_bShowing = showing;
        strip->node()->setActive(showing);
    }
    if (!showing) return;
    // Compares which creative object it is, not its contents. m_shown starts without one, so the
    // first banner is always filled in.
    if (m_view.creative != m_shown.creative) ShowCreative(*m_view.creative);
    const engine::UiRect& r = m_view.rect;
    const engine::UiRect& was = m_shown.rect;
    if (r.x != was.x || r.y != was.y || r.width != was.width || r.height != was.height) Layout(r);
    // Copied last, because both comparisons above need the previous frame's values. It is kept
    // while the strip is hidden, so the same banner coming back at the same place needs no new
    // layout.
    m_shown = m_view;
}

void UIAdBanner::Layout(const engine::UiRect& r) {
    engine::RectTransform* strip = m_strip.get();
    // The canvas is unscaled and fills the screen: pixels from its top-left corner.
    strip->setAnchors({0, 1}, {0, 1});
    strip->setPivot({0, 1});
    // The network's y grows downwards and the canvas's upwards, hence the sign.
    strip->setAnchoredPosition({r.x, -r.y});
    strip->setSizeDelta({r.width, r.height});

    // The pieces scale with the strip's height, up to what its width holds: a tall strip on a narrow
    // screen lays them out as a lower one would, centred in it.
    const float w = r.width;
    // At 320 x 50 the limit is 51.2, so h stays 50; at 320 x 100 h drops to 51.2 and the strip
    // itself keeps its full height.
    const float h = std::min(r.height, w * 0.16f);
    const float pad = std::round(h * 0.1f);
    const float picture = h - 2 * pad;
    Put(RectOf(m_picture.get()), 0, {pad + picture * 0.5f, 0}, {picture, picture});
    // For 320 x 50: pad 5 and picture 40, so the text column starts at 50 and the badge measures
    // 28 x 16.
    const float x0 = 2 * pad + picture;
    const engine::Vec2 badge{std::round(h * 0.56f), std::round(h * 0.32f)};
    Put(m_badge.get(), 0, {x0 + badge.x * 0.5f, h * 0.2f}, badge);
    if (engine::UiText* t = m_badgeText.get()) t->setFontSize(Px(h * 0.22f));

    // The width follows the height or the strip's width, whichever gives more: at 320 x 50 that is
    // 90 over 57.6.
    const engine::Vec2 action{std::round(std::max(h * 1.8f, w * 0.18f)), std::round(h * 0.56f)};
    Put(m_action.get(), 1, {-pad - action.x * 0.5f, 0}, action);
    if (engine::UiText* t = m_actionText.get()) t->setFontSize(Px(h * 0.24f));

    // The texts take what is left between picture and action. At 320 x 50 they end at 220; the
    // name starts at 81, after the badge, and the tagline at 50, below it. Their widths are held
    // at 1 or more if nothing is left.
    const float textRight = w - 2 * pad - action.x;
    const float nameLeft = x0 + badge.x + pad * 0.6f;
    Put(RectOf(m_advertiserText.get()), 0, {(nameLeft + textRight) * 0.5f, h * 0.2f},
        {std::max(1.0f, textRight - nameLeft), h * 0.4f});
    if (engine::UiText* t = m_advertiserText.get()) t->setFontSize(Px(h * 0.28f));
    Put(RectOf(m_taglineText.get()), 0, {(x0 + textRight) * 0.5f, -h * 0.2f},
        {std::max(1.0f, textRight - x0), h * 0.4f});
    if (engine::UiText* t = m_taglineText.get()) t->setFontSize(Px(h * 0.22f));
}

void UIAdBanner::ShowCreative(const engine::AdCreative& creative) {
    if (engine::UiText* t = m_advertiserText.get()) t->setText(creative.advertiser);
    if (engine::UiText* t = m_taglineText.get()) t->setText(creative.tagline);
    if (engine::UiText* t = m_actionText.get()) t->setText(creative.callToAction);
    if (engine::UiImage* face = m_actionFace.get()) face->color = engine::toRgba(creative.accent);
    // The call to action in ink on a light accent, in white on a dark one: readable on any creative.
    if (engine::UiText* t = m_actionText.get())
        t->color = LightFace(creative.accent) ? kInk : engine::Rgba{1, 1, 1, 1};
    engine::UiRawImage* picture = m_picture.get();
    if (!picture || !m_pictureTexture) return;
    const int n = creative.pictureSize;
    if (n > 0 && creative.picture.size() == static_cast<std::size_t>(n) * n) {
        m_pictureTexture->resize(n, n);
        std::copy(creative.picture.begin(), creative.picture.end(), m_pictureTexture->pixels());
        m_pictureTexture->markChanged();
        picture->texture = m_pictureTexture.get();
    } else {
        picture->texture = nullptr;
    }
}
