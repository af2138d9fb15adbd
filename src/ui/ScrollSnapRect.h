// A pager over a scroll view: one child of the content per page, laid side by side at the view's
// size; a drag snaps to the nearest page, a fast swipe turns one page, buttons turn it too.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class RectTransform;
class SceneNode;
class ScrollRect;
class UiImage;
struct UiSprite;
} // namespace engine

/// Lives on the scroll view's node, next to the ScrollRect, and receives the same drags. The
/// content's position is its anchored position; the pages are laid out once, before the first
/// frame, so the view keeps its size (anchor it, do not stretch it). The view's own inertia should
/// be off: a glide to the page replaces it. Page icons are the children of pageSelectionIcons, one
/// per page, each with an image that shows selectedPage or unselectedPage.
class ScrollSnapRect : public engine::Behaviour<ScrollSnapRect>,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    int startingPage = 0;
    float fastSwipeThresholdTime = 0.3f;  ///< seconds: the longest drag that counts as a fast swipe
    int fastSwipeThresholdDistance = 100; ///< a fast swipe moves the content farther than this
    float decelerationRate = 10;
    engine::Ref<engine::SceneNode> prevButton;
    engine::Ref<engine::SceneNode> nextButton;
    std::shared_ptr<const engine::UiSprite> unselectedPage;
    std::shared_ptr<const engine::UiSprite> selectedPage;
    engine::Ref<engine::SceneNode> pageSelectionIcons;

    int _fastSwipeThresholdMaxLimit = 0; ///< a fast swipe moves the content less than a page
    engine::Ref<engine::ScrollRect> _scrollRectComponent;
    engine::Ref<engine::RectTransform> _scrollRectRect;
    engine::Ref<engine::RectTransform> _container;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    engine::Vec2 _lerpTo{0};
    std::vector<engine::Vec2> _pagePositions; ///< the content position that shows page i
    bool _dragging = false;
    /// Unscaled seconds at the drag's start (double: a float would blur the threshold after days).
    double _timeStamp = 0;
    engine::Vec2 _startPosition{0};
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<engine::Ref<engine::UiImage>> _pageSelectionImages;

    void start() override;
    void update() override;

    void onBeginDrag(engine::PointerEventData& e) override;
    void onDrag(engine::PointerEventData& e) override;
    void onEndDrag(engine::PointerEventData& e) override;

    /// Shows the page at once (clamped to the pages there are).
    void SetPage(int page);
    /// Glides to the page (clamped likewise).
    void LerpToPage(int page);
    void NextScreen() { LerpToPage(_currentPage + 1); }
    void PreviousScreen() { LerpToPage(_currentPage - 1); }
    /// The page whose position is nearest the content's (the first of equals); _currentPage when
    /// there are no pages.
    int GetNearestPage() const;

private:
    void SetPagePositions();
    void InitPageSelection();
    void SetPageSelection(int page);
    engine::Vec2 ContentPosition() const;
    void SetContentPosition(engine::Vec2 position);
    int ClampPage(int page) const;
};
