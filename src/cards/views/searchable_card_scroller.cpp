/*
 * Keeps the full card list and feeds a carousel with a filtered and sorted copy of it. Populate
 * chooses the screen whose settings are read from the player and connects the filter panel and the
 * sort dropdown; SetCards then brings the cards. Every change of filter or sort starts again from
 * the full list, so loosening a filter brings cards back. The panel's callbacks also dim the
 * overlay and move the carousel aside during a search.
 */
#include "cards/views/searchable_card_scroller.hpp"

#include "app/data/game_data_manager.hpp"
#include "cards/lists/filter_utils.hpp"
#include "cards/lists/sort_utils.hpp"
#include "cards/views/list_option_views.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::ThaumerCore::Views {

REGISTER_COMPONENT(SearchableCardScroller);

void SearchableCardScroller::Bind(Binder& bind) {
    bind("cards", cardScroller);
    bind("sort", sortDropdownView);
    bind("filter", filterButton);
    // One node is bound twice: as a node to show or hide it, and as a canvas group to block its
    // input.
    bind("options", optionsContainer);
    bind("options", optionsCanvasGroup);
    bind("overlay", overlayImage);
    bind("searchPosition", searchPositionReference);
    bind.Self(animator);
    bind.Attribute("overlayTweenAlpha", overlayTweenAlpha);
    bind.Attribute("overlayTween", overlayTweenConfig);
    bind.Attribute("searchTween", searchTweenConfig);
    bind.Method("OnFadeOutCompleted", &SearchableCardScroller::OnFadeOutCompleted);
}

void SearchableCardScroller::Populate(SortAndFilterScreenTypes screen) {
    Player& player = CurrentPlayer();
    FilterPanelScreenParameters panel;
    panel.InitialSettings = player.FilterFor(screen);
    // The panel's callbacks capture this component, so each is wrapped to do nothing once the
    // component is gone.
    panel.OnFilterAppliedCallback = WhileAlive([this](const FilterSettings& filter) { OnFilterChange(filter); });
    panel.OnSearchStartedCallback = WhileAlive([this] { OnSearchStarted(); });
    panel.OnSearchEndedCallback = WhileAlive([this] { OnSearchEnded(); });
    panel.OnScreenOpenedCallback = WhileAlive([this] { OnFilterOpened(); });
    panel.OnScreenClosedCallback = WhileAlive([this] { OnFilterClosed(); });
    filterButton->Populate(std::move(panel));

    // Set before the dropdown gets its callback, which reads and writes the settings of this
    // screen.
    screenType = screen;
    currentSortType = player.SortFor(screen);
    sortDropdownView->Populate(GameDataManager::Instance().GetScreenSortingData(screen),
                               WhileAlive([this](SortTypes sortType) { SortScrollerBySortType(sortType); }),
                               currentSortType);
}

// With ignoreFilter the cards appear in the order given, neither filtered nor sorted, until the
// next filter or sort change. The filter button shows the stored filter in either case.
void SearchableCardScroller::SetCards(CardList cardModels, bool forceUpdate, bool ignoreFilter) {
    unfilteredCards = std::move(cardModels);
    FilterSettings& filter = CurrentPlayer().FilterFor(screenType);
    if (ignoreFilter) {
        cardScroller->SetCards(unfilteredCards, true);
    } else {
        ApplyFilter(filter);
    }
    filterButton->Refresh(filter);
    if (forceUpdate) cardScroller->UpdateCards();
}

void SearchableCardScroller::ApplyFilter(FilterSettings& filterSettings) {
    const CardList filtered = FilterUtils::ToFilteredCollection(unfilteredCards, filterSettings);
    cardScroller->SetCards(SortUtils::ToSortedCollection(filtered, currentSortType, screenType), true);
}

void SearchableCardScroller::SortScrollerBySortType(SortTypes sortType) {
    Player& player = CurrentPlayer();
    const CardList filtered = FilterUtils::ToFilteredCollection(unfilteredCards, player.FilterFor(screenType));
    cardScroller->SetCards(SortUtils::ToSortedCollection(filtered, sortType, screenType), false);
    // SortFor is assigned through, so the choice is kept on the player. The field must follow,
    // because ApplyFilter sorts by it and would otherwise go back to the old order.
    player.SortFor(screenType) = currentSortType = sortType;
}

void SearchableCardScroller::OnFilterChange(const FilterSettings& filterSettings) {
    // A reference into the player's settings: assigning to it is what makes the filter last until
    // the next Populate for this screen.
    FilterSettings& stored = CurrentPlayer().FilterFor(screenType);
    stored = filterSettings;
    ApplyFilter(stored);
    filterButton->Refresh(stored);
}

void SearchableCardScroller::OnFilterOpened() {
    optionsCanvasGroup->SetInteractable(false);
    SetActive(overlayImage, true);
    // Starts from transparent, as the last opening left its final alpha behind. Closing only hides
    // the overlay, so an earlier fade may still be running and is killed before the new one.
    overlayImage->SetColor(Color::Black.WithAlpha(0));
    Tweens::KillAll(*overlayImage);
    Tweens::Fade(*overlayImage, overlayTweenAlpha, overlayTweenConfig.Time).SetEase(overlayTweenConfig.Easing);
}

void SearchableCardScroller::OnFilterClosed() {
    optionsCanvasGroup->SetInteractable(true);
    SetActive(overlayImage, false);
}

void SearchableCardScroller::OnSearchStarted() {
    Node& row = cardScroller->GetNode();
    // Only the first start records the position. If a search starts again before the last one
    // ended, the row is already displaced, and that place must not become its home.
    if (!positionBeforeSearch) positionBeforeSearch = row.AnchoredPosition();
    searchMove.Kill();
    searchMove = Tweens::Move(row, searchPositionReference->WorldPosition(), searchTweenConfig.Time)
                     .SetEase(searchTweenConfig.Easing);
}

void SearchableCardScroller::OnSearchEnded() {
    // The move has to stop first, or it would pull the row away again after its position is
    // restored.
    searchMove.Kill();
    animator->Play("SearchableScrollerIdleAnim");
    optionsCanvasGroup->SetInteractable(true);
    // Taking the value empties it, so an end without a start moves nothing and the next search
    // records afresh.
    if (const auto position = std::exchange(positionBeforeSearch, {}))
        cardScroller->GetNode().SetAnchoredPosition(*position);
}

void SearchableCardScroller::FadeOutAndIn(Action onFadeOut) {
    onFadeOutCompleted = std::move(onFadeOut);
    animator->Play("SearchableScrollerFadeOutAndIn");
}

void SearchableCardScroller::OnFadeOutCompleted() {
    // The action is taken out before it runs, so it may itself call FadeOutAndIn without its new
    // action being cleared.
    if (const Action action = std::exchange(onFadeOutCompleted, {})) action();
}

}  // namespace Halvery::ThaumerCore::Views
