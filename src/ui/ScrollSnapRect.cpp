// ScrollSnapRect: page layout, the glide, the drag's snap or fast swipe, and the page icons.
#include "ui/ScrollSnapRect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/VectorMath.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiImage.h"

using engine::Vec2;

// Snaps a scroll view's content to whole pages laid side by side along one axis. Start measures
// the view, places the pages and stores one container position per page; jumps, glides and
// nearest-page searches all read that table, so it must be built before them. Drag events cancel a
// running glide and, on release, pick a target page that update then approaches frame by frame.
// The page icons follow the nearest page during both drag and glide, and the icon setup has to
// precede the first selection.
void ScrollSnapRect::start() {
    _scrollRectComponent = getComponent<engine::ScrollRect>();
    _scrollRectRect = getComponent<engine::RectTransform>();
    engine::ScrollRect* scroll = _scrollRectComponent.get();
    _container = scroll ? scroll->content : nullptr;
    _pageCount = _container ? static_cast<int>(_container->node()->childCount()) : 0;

    const bool horizontal = scroll && scroll->horizontal;
    const bool vertical = scroll && scroll->vertical;
    // Exactly one enabled axis decides the direction; both or neither falls back to horizontal.
    if (horizontal != vertical) {
        _horizontal = horizontal;
    } else {
        engine::Log::warning(
            "Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        _horizontal = true;
    }

    _lerp = false;
    SetPagePositions();
    SetPage(startingPage);
    InitPageSelection();
    SetPageSelection(startingPage);

    const engine::Ref<ScrollSnapRect> self(this);
    if (engine::SceneNode* next = nextButton.get())
        if (auto* button = next->getComponent<engine::Button>())
            button->onClick.addListener([self] {
                // The captured Ref lets a click that arrives after this component is destroyed do
                // nothing.
                if (self) self->NextScreen();
            });
    if (engine::SceneNode* prev = prevButton.get())
        if (auto* button = prev->getComponent<engine::Button>())
            button->onClick.addListener([self] {
                if (self) self->PreviousScreen();
            });
}

void ScrollSnapRect::SetPagePositions() {
    _pagePositions.clear();
    engine::RectTransform* view = _scrollRectRect.get();
    engine::RectTransform* container = _container.get();
    if (!view || !container) return;
    const engine::UiRect viewRect = view->rect();
    // The view size is truncated to whole units, so 300.7 gives pages of 300. It also becomes the
    // upper distance limit of a fast swipe.
    const int s = static_cast<int>(_horizontal ? viewRect.width : viewRect.height);
    _fastSwipeThresholdMaxLimit = s;
    const int length = _pageCount * s;
    container->setSizeDelta(_horizontal ? Vec2(static_cast<float>(length), 0)
                                        : Vec2(0, static_cast<float>(length)));
    const int middle = length / 2; // whole pixels, as the page positions below
    container->setAnchoredPosition(_horizontal ? Vec2(static_cast<float>(middle), 0)
                                               : Vec2(0, static_cast<float>(middle)));
    _pagePositions.reserve(static_cast<std::size_t>(_pageCount));
    for (int i = 0; i < _pageCount; ++i) {
        engine::SceneNode* page = container->node()->child(static_cast<std::size_t>(i));
        // Offsets are measured from the container's middle. With three pages of 300 the length is
        // 900, so horizontal pages sit at -300, 0 and 300, while vertical ones run downwards from
        // 300 to -300.
        const int at = _horizontal ? s / 2 - length / 2 + i * s : length / 2 - s / 2 - i * s;
        const Vec2 position = _horizontal ? Vec2(static_cast<float>(at), 0) : Vec2(0, static_cast<float>(at));
        if (engine::RectTransform* rt = engine::RectTransform::of(page))
            rt->setAnchoredPosition(position);
        else
            page->setLocalPosition({position, 0});
        // Showing a page means moving the container the opposite way: the page at -300 is stored
        // as 300.
        _pagePositions.push_back(-position);
    }
}

int ScrollSnapRect::ClampPage(int page) const {
    // The inner max keeps the upper bound at 0 when there are no pages, since std::clamp requires
    // bounds in order.
    return std::clamp(page, 0, std::max(0, _pageCount - 1));
}

Vec2 ScrollSnapRect::ContentPosition() const {
    engine::RectTransform* container = _container.get();
    return container ? container->anchoredPosition() : Vec2(0);
}

void ScrollSnapRect::SetContentPosition(Vec2 position) {
    if (engine::RectTransform* container = _container.get()) container->setAnchoredPosition(position);
}

void ScrollSnapRect::SetPage(int page) {
    if (_pagePositions.empty()) return;
    page = ClampPage(page);
    SetContentPosition(_pagePositions[static_cast<std::size_t>(page)]);
    _currentPage = page;
}

void ScrollSnapRect::LerpToPage(int page) {
    if (_pagePositions.empty()) return;
    page = ClampPage(page);
    _lerpTo = _pagePositions[static_cast<std::size_t>(page)];
    _lerp = true;
    // The current page changes when the glide begins, not when it arrives, so a fast swipe made in
    // mid-glide counts from the target page.
    _currentPage = page;
}

int ScrollSnapRect::GetNearestPage() const {
    if (_pagePositions.empty()) return _currentPage;
    const Vec2 at = ContentPosition();
    int nearest = _currentPage;
    float best = INFINITY;
    for (std::size_t i = 0; i < _pagePositions.size(); ++i) {
        const Vec2 d = _pagePositions[i] - at;
        const float squared = engine::dot(d, d);
        // The strict comparison gives a tie to the lower page index. Squared distances order the
        // same way as real ones and need no root.
        if (squared < best) {
            best = squared;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void ScrollSnapRect::update() {
    if (!_lerp) return;
    const Vec2 at = ContentPosition();
    // The step is a share of the remaining distance, so the glide slows as it nears the page: a
    // rate of 10 over 0.02 s covers a fifth of it. The cap at 1 stops a long frame from
    // overshooting.
    const float k = std::min(decelerationRate * engine::Time::deltaTime(), 1.0f);
    Vec2 next = at + (_lerpTo - at) * k;
    const Vec2 left = _lerpTo - next;
    // 0.25 is a squared length, so the glide ends within half a unit of the target. The exact
    // position is then set, and the scroll view's leftover velocity is cleared so that inertia
    // cannot carry the content off the page.
    if (engine::dot(left, left) < 0.25f) {
        next = _lerpTo;
        _lerp = false;
        if (engine::ScrollRect* scroll = _scrollRectComponent.get()) scroll->setVelocity(Vec2(0));
    }
    SetContentPosition(next);
    if (_showPageSelection) SetPageSelection(GetNearestPage());
}

void ScrollSnapRect::onBeginDrag(engine::PointerEventData&) {
    _lerp = false;
    // Left false so that the first onDrag records the start time and position.
    _dragging = false;
}

void ScrollSnapRect::onDrag(engine::PointerEventData&) {
    if (!_dragging) {
        _dragging = true;
        _timeStamp = engine::Time::unscaledTime();
        _startPosition = ContentPosition();
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

void ScrollSnapRect::onEndDrag(engine::PointerEventData&) {
    const Vec2 at = ContentPosition();
    // Positive means towards the next page on either axis. Horizontally, content moving left from
    // 0 to -80 gives 80; the vertical sign is flipped because later pages lie lower and are
    // reached by moving the content up.
    const float d = _horizontal ? _startPosition.x - at.x : -(_startPosition.y - at.y);
    const double took = engine::Time::unscaledTime() - _timeStamp;
    const float distance = std::fabs(d);
    // A fast swipe must be short in time, longer than the threshold and shorter than one page. It
    // turns one page even if the old one is still nearest; any other drag settles on the nearest
    // page.
    if (took < fastSwipeThresholdTime && static_cast<float>(fastSwipeThresholdDistance) < distance &&
        distance < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
        LerpToPage(d > 0 ? _currentPage + 1 : _currentPage - 1);
    } else {
        LerpToPage(GetNearestPage());
    }
    _dragging = false;
}

void ScrollSnapRect::InitPageSelection() {
    _showPageSelection = unselectedPage && selectedPage;
    if (!_showPageSelection) return;
    engine::SceneNode* icons = pageSelectionIcons.get();
    // Icons are matched to pages by index, so a differing count turns the page display off
    // altogether.
    if (!icons || static_cast<int>(icons->childCount()) != _pageCount) {
        engine::Log::warning("Different count of pages and selection icons - will not show page selection");
        _showPageSelection = false;
        return;
    }
    _previousPageSelectionIndex = -1;
    _pageSelectionImages.clear();
    for (std::size_t i = 0; i < icons->childCount(); ++i) {
        auto* image = icons->child(i)->getComponent<engine::UiImage>();
        if (!image)
            engine::Log::warning("Page selection icon at position " + std::to_string(i) +
                                 " is missing Image component");
        // An icon without an image still gets an entry, which keeps later indices aligned with
        // their pages; SetPageSelection skips it.
        _pageSelectionImages.emplace_back(image);
    }
}

void ScrollSnapRect::SetPageSelection(int page) {
    if (!_showPageSelection || _previousPageSelectionIndex == page) return;
    if (page < 0 || page >= static_cast<int>(_pageSelectionImages.size())) return;
    // The index is -1 until a first page is selected, and then there is no earlier icon to reset.
    if (_previousPageSelectionIndex >= 0 &&
        _previousPageSelectionIndex < static_cast<int>(_pageSelectionImages.size()))
        if (engine::UiImage* previous =
                _pageSelectionImages[static_cast<std::size_t>(_previousPageSelectionIndex)].get()) {
            previous->sprite = unselectedPage;
            // The two sprites may differ in size, so the icon is resized after each swap.
            previous->setNativeSize();
        }
    if (engine::UiImage* icon = _pageSelectionImages[static_cast<std::size_t>(page)].get()) {
        icon->sprite = selectedPage;
        icon->setNativeSize();
    }
    _previousPageSelectionIndex = page;
}
