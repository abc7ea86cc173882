/*
 * A carousel joined to a sort dropdown, a filter button and a search position. Call Populate
 * first, since it sets the screen and the sort type that SetCards relies on. The full list and the
 * current sort type are kept here, while the filter is read from the player whenever it is needed.
 */
#pragma once

#include <string>

#include "cards/lists/list_settings.hpp"
#include "cards/views/card_scroller.hpp"
#include "engine/animation/animator.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/animation/tween_utils.hpp"

namespace Halvery::Vantrel::Views {
class FilterButtonView;
class SortDropdownView;
}  // namespace Halvery::Vantrel::Views

namespace Halvery::ThaumerCore::Views {

/// A carousel that shows its list filtered and sorted as the player has chosen for that screen.
class SearchableCardScroller : public BaseComponent {
public:
    Views::CardScroller& CardScroller() const { return *cardScroller; }

    void Populate(SortAndFilterScreenTypes screen);
    // Changes only whose stored settings are used from now on. The visible cards stay until the
    // next refresh, and currentSortType until Populate or a new sort.
    void ChangeFilterScreenType(SortAndFilterScreenTypes screen) { screenType = screen; }
    void SetCards(CardList cardModels, bool forceUpdate = false, bool ignoreFilter = false);
    void ApplyFilter(FilterSettings& filterSettings);
    void SortScrollerBySortType(SortTypes sortType);
    // Filters and sorts the full list again in the same order, for when the cards themselves have
    // changed.
    void RefreshSort() { SortScrollerBySortType(currentSortType); }
    void SetOptionsContainerActive(bool value) { optionsContainer->SetActive(value); }

    /// The action runs while the row is invisible.
    void FadeOutAndIn(Action onFadeOut);
    void MoveIn() { animator->Play("SearchableScrollerMoveIn"); }
    void MoveOut() { animator->Play("SearchableScrollerMoveOut"); }
    void HalfMoveIn() { animator->Play("SearchableScrollerHalfMoveIn"); }
    void HalfMoveOut() { animator->Play("SearchableScrollerHalfMoveOut"); }
    void FadeOutScroll() { animator->Play("SearchableScrollerHalfFadeOut"); }

private:
    void Bind(Binder& bind) override;
    void OnFadeOutCompleted();
    void OnFilterChange(const FilterSettings& filterSettings);
    void OnFilterOpened();
    void OnFilterClosed();
    void OnSearchStarted();
    void OnSearchEnded();

    Ref<Views::CardScroller> cardScroller;
    Ref<SortDropdownView> sortDropdownView;
    Ref<FilterButtonView> filterButton;
    Ref<Node> optionsContainer, searchPositionReference;
    Ref<CanvasGroup> optionsCanvasGroup;
    Ref<Image> overlayImage;
    Ref<Animator> animator;
    float overlayTweenAlpha = 0.8f;
    SimpleTweenConfig overlayTweenConfig, searchTweenConfig;

    // Waits here from FadeOutAndIn until the fade has completed; a second call before that
    // replaces it.
    Action onFadeOutCompleted;
    // Kept so that a new search, or the end of one, can stop the move under way.
    Tween searchMove;
    // Holds a value only while a search has displaced the row.
    std::optional<Vec2> positionBeforeSearch;
    SortTypes currentSortType = SortTypes::Default;
    SortAndFilterScreenTypes screenType = SortAndFilterScreenTypes::Default;
    // Never narrowed by a filter, as every shown list is derived from it.
    CardList unfilteredCards;
};

}  // namespace Halvery::ThaumerCore::Views
