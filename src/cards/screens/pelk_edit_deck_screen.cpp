/*
 * Lets the player edit a working copy of a deck, which `EditDeckManager` holds, while the screen
 * itself keeps just view and gesture state. Drags, clearing and optimizing change that copy
 * through `Editor()`, and `RefreshDeckAndLibrary` then redraws both card lists and the deck size
 * from it. Going back or choosing another slot with unsaved changes passes through `AskToSave`,
 * which checks the deck rules before it offers to save. The sort and filter are kept with the
 * current player and read again at each redraw of the library. Tutorials run on top through step
 * methods that advance a stored step number.
 */
#include "app/analytics/analytics_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "cards/decks/edit_deck_manager.hpp"
#include "cards/lists/filter_utils.hpp"
#include "cards/lists/sort_utils.hpp"
#include "cards/screens/card_info_popup_parameters.hpp"
#include "cards/screens/deck_popup_parameters.hpp"
#include "cards/screens/filter_panel_screen_parameters.hpp"
#include "cards/views/card_grid_scroll.hpp"
#include "cards/views/deck_dropdown.hpp"
#include "cards/views/deck_list_views.hpp"
#include "cards/views/editable_deck_name.hpp"
#include "cards/views/list_option_views.hpp"
#include "engine/platform/device.hpp"
#include "engine/render/display.hpp"
#include "engine/ui/dropdown.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/services.hpp"
#include "home/screens/way_back.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Zelvora {
namespace {

constexpr auto Library = SortAndFilterScreenTypes::Library;

EditDeckManager& Editor() {
    return EditDeckManager::Instance();
}

}  // namespace

/// The deck on one side, the cards that may join it on the other, and drag and drop between them.
class PelkEditDeckScreen : public Screen {
    // `None` has two meanings: a point outside both areas, and, in `dragStartPosition`, that no
    // accepted drag is under way.
    enum class DragPosition { None, Deck, Library };

    void Bind(Binder& bind) override;
    void OnTamberUIInit() override;
    // The member is emptied before the view goes back, so a drag event that still arrives finds
    // null in `OnTapAndHoldDrag` and does nothing.
    void OnAboutToBeClosed() override { ReturnToPool(std::exchange(draggableCardView, nullptr)); }
    void OnBackButtonPressed() override;
    void OnFocus() override { CatchUpWithLibrary(); }
    void OnAnyGUIDeactivated() override { CatchUpWithLibrary(); }

    void InitDeckDropdown();
    void InitSortAndFilter();
    CardInputCallbacks InputCallbacks();
    CardList LibraryCards() const;
    void RefreshLibrary();
    void RefreshDeckAndLibrary();
    void LoadDeckCards();
    void UpdateDeckSizeText();
    void CatchUpWithLibrary();

    bool ProcessEditResult(DeckEditResult result, const CardPtr& card = nullptr);
    void ShowBrokenRule(std::string_view message, std::string description);
    bool AskToSave(Action afterSaving);
    void OnDeckSelected(int index);
    void SwitchToDeck(int index);
    void ResetDeckChanges();
    void OnClearDeckClicked();
    void OnOptimizeClicked();
    void OnOverlayClicked();
    void OnFilterChange(const FilterSettings& settings);

    DragPosition GetDragPosition(Vec2 point) const;
    void OnTapAndHoldStarted(const CardPtr& card, Vec2 point);
    void OnTapAndHoldDrag(Vec2 point);
    void OnTapAndHoldFinished(const CardPtr& card, Vec2 point);

    void OnCardClicked(const CardPtr& card);

    void StartTutorials();
    void SetTutorialMode(bool value);
    void ShowTutorialStep(const char* tutorial, std::vector<Ref<Node>> highlights, const Ref<Node>& arrowAnchor,
                          void (PelkEditDeckScreen::*progress)());
    void ProgressNextEditDeckStep();
    void ProgressNextDeckSlotsStep();

    Ref<DeckContainer> deckContainer;
    Ref<CardGridScroll> cardsGridScroll;
    Ref<Node> midElementsContainer, generalOverlay, powerTooltip;
    Ref<Node> dragCardsTutorialArrowAnchor, deckSlotsTutorialArrowAnchor;
    Ref<Node> backButtonHomeContainer, backButtonCloseContainer;
    Ref<Node> selectDeckDropdownContainer, deckLockedButton;
    Ref<Dropdown> selectDeckDropdown;
    Ref<DeckDropdown> nameEditableDeckDropdown;
    Ref<Label> deckSizeText;
    Ref<SortDropdownView> sortDropdownView;
    Ref<FilterButtonView> filterButton;
    Ref<PelkOverlayMessage> overlayMessage;
    // One view serves every drag. It is taken at the end of `OnTamberUIInit`, refilled when a drag
    // starts and handed back on closing, so it is null outside that span.
    Ref<CardUIView> draggableCardView;
    Color deckSizeTextDefaultColor, deckSizeTextMissingColor;
    float draggedCardScale = 1;
    // Set just for drags that were accepted. While it is not `None`, `CatchUpWithLibrary` holds
    // off.
    DragPosition dragStartPosition = DragPosition::None;
    // Read once on opening. It decides which of the two deck choosers is shown, which one the
    // tutorials highlight and where the deck size appears.
    bool namesDecks = false;
    // False during the first fill, when the grid must be loaded with its callbacks and the deck
    // list has no scroll position worth keeping.
    bool screenInitialized = false;
    // While set, the back key, the clear button and the locked-slots popup are ignored, and a tap
    // on a card advances the tutorial.
    bool tutorialMode = false;
    /// The progress of the tutorial on show, which a tap on the overlay runs.
    void (PelkEditDeckScreen::*tutorialProgress)() = nullptr;
};

REGISTER_COMPONENT(PelkEditDeckScreen);

void PelkEditDeckScreen::Bind(Binder& bind) {
    Screen::Bind(bind);
    bind("deckArea", deckContainer);
    bind("grid", cardsGridScroll);
    bind("collection", midElementsContainer);
    bind("dragOverlay", generalOverlay);
    bind("powerTooltip", powerTooltip);
    bind("dragArrowAnchor", dragCardsTutorialArrowAnchor);
    bind("slotsArrowAnchor", deckSlotsTutorialArrowAnchor);
    bind("homeLook", backButtonHomeContainer);
    bind("closeLook", backButtonCloseContainer);
    bind("plainChooser", selectDeckDropdownContainer);
    bind("slotDropdown", selectDeckDropdown);
    bind("slotsLocked", deckLockedButton);
    bind("plainDeckSize", deckSizeText);
    bind("deckDropdown", nameEditableDeckDropdown);
    bind("sort", sortDropdownView);
    bind("filter", filterButton);
    bind("overlayMessage", overlayMessage);
    bind.Attribute("deckSizeTextDefaultColor", deckSizeTextDefaultColor);
    bind.Attribute("deckSizeTextMissingColor", deckSizeTextMissingColor);
    bind.Attribute("draggedCardScale", draggedCardScale);
    bind.OnClick("optimize", &PelkEditDeckScreen::OnOptimizeClicked);
    bind.OnClick("dragOverlay", &PelkEditDeckScreen::OnOverlayClicked);
    bind.OnClick("clear", &PelkEditDeckScreen::OnClearDeckClicked);
    bind.OnClick("glossary", [] { UI().ActivateGUI(GlossaryPopupParameters::GUIName); });
    bind.OnClick("slotsLocked", [this] {
        if (!tutorialMode) ShowDeckSlotsLockedPopup();
    });
}

void PelkEditDeckScreen::OnTamberUIInit() {
    // Must be known before `StartTutorials`, whose first step already picks its highlights by it.
    namesDecks = GameSettings().IsHiddenFeatureEnabled("DeckSelectAndNaming");
    // Read before a tutorial opens over the editor, which would then be the screen below it.
    const bool overMainMenu = UI().GetLastGUIName() == "MainMenuScreen";
    StartTutorials();
    backButtonHomeContainer->SetActive(overMainMenu);
    backButtonCloseContainer->SetActive(!overMainMenu);

    // Comes before the chooser and the lists are filled, because those read the deck index and the
    // cards from the editor.
    Editor().LoadDeckForEditing();
    InitDeckDropdown();
    InitSortAndFilter();
    cardsGridScroll->SetDecorationData(MakeDecoration({.ShowUnowned = true, .Banners = {CardBannerType::New}}));
    RefreshDeckAndLibrary();
    // The view lives on the overlay, so switching the overlay on and off is what shows and hides
    // the carried card.
    draggableCardView = CardUIView::Take(*generalOverlay, draggedCardScale);

    // Set last: until here the refresh methods take their first-load path and `CatchUpWithLibrary`
    // ignores focus events.
    screenInitialized = true;
    CurrentPlayer().UpdateEditDeckLastVisit();
}

// The layout holds both choosers, and this leaves one of them active. Both report a choice to
// `OnDeckSelected`, but the plain one is filled and subscribed only when decks are not named.
void PelkEditDeckScreen::InitDeckDropdown() {
    SetActive(nameEditableDeckDropdown, namesDecks);
    selectDeckDropdownContainer->SetActive(!namesDecks);
    nameEditableDeckDropdown->SetDeckChangedHandler(WhileAlive([this](int index) { OnDeckSelected(index); }));
    if (namesDecks) return;

    deckLockedButton->SetActive(!Editor().DeckSlotsUnlocked());
    std::vector<std::string> slots;
    for (int slot = 0; slot < Player::DeckSettings().MaximumNumberOfDecks; ++slot) {
        slots.push_back(Player::GetDefaultDeckName(slot));
    }
    selectDeckDropdown->SetOptions(std::move(slots));
    selectDeckDropdown->SetValueWithoutNotify(Editor().CurrentDeckSaveIndex());
    selectDeckDropdown->OnValueChanged.Subscribe(this, &PelkEditDeckScreen::OnDeckSelected);
}

// Both controls write the player's stored setting first and redraw afterwards, since
// `LibraryCards` takes the sort and filter from the player and not from an argument.
void PelkEditDeckScreen::InitSortAndFilter() {
    FilterPanelScreenParameters filter;
    filter.InitialSettings = CurrentPlayer().FilterFor(Library);
    filter.OnFilterAppliedCallback = WhileAlive([this](const FilterSettings& settings) { OnFilterChange(settings); });
    filterButton->Populate(filter);

    const auto changeLibrarySort = [this](SortTypes sortType) {
        CurrentPlayer().SortFor(Library) = sortType;
        RefreshLibrary();
    };
    sortDropdownView->Populate(GameDataManager::Instance().GetScreenSortingData(Library), WhileAlive(changeLibrarySort),
                               CurrentPlayer().SortFor(Library));
}

// Both lists get the same callbacks, so nothing here tells which list a drag began in;
// `GetDragPosition` works that out from the point. The last callback takes its card by value,
// which keeps the card alive while `RefreshDeckAndLibrary` refills the list it came from.
CardInputCallbacks PelkEditDeckScreen::InputCallbacks() {
    return {
        .OnClick = WhileAlive([this](const CardPtr& card) { OnCardClicked(card); }),
        .OnTapAndHoldStarted =
            WhileAlive([this](const CardPtr& card, Vec2 point) { OnTapAndHoldStarted(card, point); }),
        .OnTapAndHoldDrag = WhileAlive([this](Vec2 point) { OnTapAndHoldDrag(point); }),
        .OnTapAndHoldFinished = WhileAlive([this](CardPtr card, Vec2 point) { OnTapAndHoldFinished(card, point); })};
}

// Filters first, so that cards the filter drops need no sorting. The source is the editor's
// library-only cards, which is why a change to the deck calls for a new library list as well.
CardList PelkEditDeckScreen::LibraryCards() const {
    Player& player = CurrentPlayer();
    const CardList filtered =
        FilterUtils::ToFilteredCollection(Editor().GetLibraryOnlyCards(), player.FilterFor(Library));
    return SortUtils::ToSortedCollection(filtered, player.SortFor(Library), Library);
}

// Callbacks are passed on the first load alone. Later refreshes hand over just the cards, so the
// callbacks given at first have to serve for as long as the screen is open.
void PelkEditDeckScreen::RefreshLibrary() {
    if (screenInitialized) {
        cardsGridScroll->RefreshElements(LibraryCards());
    } else {
        cardsGridScroll->LoadCards(LibraryCards(), InputCallbacks());
    }
}

void PelkEditDeckScreen::RefreshDeckAndLibrary() {
    RefreshLibrary();
    LoadDeckCards();
    UpdateDeckSizeText();
}

void PelkEditDeckScreen::LoadDeckCards() {
    std::vector<MiniCardEntryModel> entries;
    const CardInputCallbacks callbacks = InputCallbacks();
    for (CardPtr& card :
         SortUtils::ToSortedCollection(Editor().EditingDeck(), SortTypes::Default, SortAndFilterScreenTypes::Deck)) {
        entries.push_back({std::move(card), callbacks});
    }

    MiniCardEntryList& list = deckContainer->DeckEntryList();
    // Populating replaces the rows, so the top visible row is noted first and scrolled back to
    // afterwards. With row 4 on top, removing a card from a longer deck leaves the list at row 4
    // and not at the start. A cleared deck has no rows to scroll to, hence the check below.
    const int firstVisible = screenInitialized ? list.GetTopVisibleElementIdx() : 0;
    list.Populate(std::move(entries));
    if (firstVisible > 0 && list.HasRows()) list.ScrollTo(firstVisible);
}

void PelkEditDeckScreen::UpdateDeckSizeText() {
    // The naming dropdown takes over both jobs of this method, showing the size and the chosen
    // deck, so the plain label and dropdown are left alone.
    if (namesDecks) return nameEditableDeckDropdown->Refresh();
    const auto size = std::ssize(Editor().EditingDeck());
    SetText(deckSizeText, size);
    // The minimum itself counts as enough: with a minimum of 8, a deck of 7 gets the missing
    // colour and a deck of 8 the default one.
    SetColor(deckSizeText,
             size < Player::DeckSettings().MinimumDeckSize ? deckSizeTextMissingColor : deckSizeTextDefaultColor);
    // Set without notifying, as a notification would run `OnDeckSelected` again from inside a
    // redraw.
    selectDeckDropdown->SetValueWithoutNotify(Editor().CurrentDeckSaveIndex());
}

/// The upgrade screen can open over the editor, and may use up cards that the working copy holds.
void PelkEditDeckScreen::CatchUpWithLibrary() {
    // Focus events can come before the first fill and during closing, when there is nothing to
    // bring up to date. During a drag the wait keeps the lists from being rebuilt under the
    // finger; a drop on the other side redraws them anyway.
    if (!screenInitialized || Root().IsClosing() || dragStartPosition != DragPosition::None) return;
    // A copy and not a reference, because the next call may change the deck that it is compared
    // with.
    const CardList before = Editor().EditingDeck();
    Editor().DropCardsNoLongerOwned();
    if (before != Editor().EditingDeck()) return RefreshDeckAndLibrary();
    // The deck holds the same cards, so its rows are redrawn where they are instead of being
    // populated anew.
    RefreshLibrary();
    deckContainer->DeckEntryList().Refresh();
}

// An unchanged deck closes at once. With changes, `leave` runs only after a confirmed save: if a
// rule is broken, or the player reverts, the screen stays open.
void PelkEditDeckScreen::OnBackButtonPressed() {
    if (tutorialMode || overlayMessage->IsShowing()) return;
    const Action leave = WhileAlive([this] { ReturnToLastScreen(GetGUIName()); });
    if (Editor().WasDeckChanged()) {
        AskToSave(leave);
    } else {
        leave();
    }
}

/// False when the deck breaks a rule, which is shown instead.
bool PelkEditDeckScreen::AskToSave(Action afterSaving) {
    // Checked before the question is asked, so a deck that breaks a rule never gets as far as
    // `SaveDeck` from here.
    if (!ProcessEditResult(Editor().CanSaveDeck())) return false;
    DeckConfirmPopupParameters question;
    question.DeckIndex = Editor().CurrentDeckSaveIndex();
    // Saving comes first because `afterSaving` may load another deck into the editor, and the
    // changes have to be stored before that. The lambda holds no screen pointer of its own; the
    // actions passed in carry their own guard.
    question.OnConfirmCallback = [afterSaving] {
        Editor().SaveDeck();
        afterSaving();
    };
    // Reverting does not run `afterSaving`: the player stays in the editor with the same deck as
    // it was before the changes.
    question.OnRevertCallback = WhileAlive([this] { ResetDeckChanges(); });
    UI().ActivateGUI(DeckConfirmPopupParameters::GUIName, question);
    // True means that the question is on show, not that the deck has been saved.
    return true;
}

// Returns true for `Success` alone; each other result shows its own message and gives false, so
// callers can stop right there. `MaxDuplicatesReached` reads the card's own limit, so a check
// about one card has to pass that card along. A check of the whole deck can leave it out.
bool PelkEditDeckScreen::ProcessEditResult(DeckEditResult result, const CardPtr& card) {
    const DeckSettingsData& limits = Player::DeckSettings();
    switch (result) {
        case DeckEditResult::Success: return true;
        case DeckEditResult::NotOwned: {
            NotOwnedOnyxCardPopupParameters parameters;
            parameters.CardModel = card;
            UI().ActivateGUI(NotOwnedOnyxCardPopupParameters::GUIName, parameters);
            break;
        }
        case DeckEditResult::MaxDuplicatesReached:
            ShowSmallPopup(Localized("UI_DeckScreen_MaximumDuplicatesInDeckReached",
                                     {{"amount", std::to_string(card->MaximumDuplicates())}}));
            break;
        case DeckEditResult::MaximumDeckSizeReached:
            overlayMessage->Show(Localized("UI_DeckScreen_MaximumDeckSizeReached"));
            break;
        // Too few cards and too few champions share one warning, whose description is given both
        // limits.
        case DeckEditResult::MinimumDeckSizeReached:
        case DeckEditResult::MinChampionAmountNotReached:
            ShowBrokenRule("UI_DeckScreen_MinChampionAmountNotReached",
                           Localized("UI_DeckScreen_MissingCardsDescription",
                                     {{"champAmount", std::to_string(limits.MinimumChampionsAmount)},
                                      {"deckSize", std::to_string(limits.MinimumDeckSize)}}));
            break;
        case DeckEditResult::MinActionAmountNotReached:
            ShowBrokenRule("UI_DeckScreen_MinActionAmountNotReached",
                           Localized("UI_DeckScreen_MissingActionCardsDescription",
                                     {{"actionsAmount", std::to_string(limits.MinimumActionsAmount)}}));
            break;
    }
    return false;
}

// `message` is a localization key and is looked up here, while `description` arrives as finished
// text because its amounts are already filled in.
void PelkEditDeckScreen::ShowBrokenRule(std::string_view message, std::string description) {
    DeckWarningPopupParameters warning;
    warning.MainMessageStr = Localized(message);
    warning.DescriptionStr = std::move(description);
    warning.GreenButtonStr = Localized("UI_DeckScreen_EditDeck");
    warning.BlueButtonStr = Localized("UI_DeckScreen_Revert");
    // Swaps the roles of the buttons. Here green just returns to editing and blue runs
    // `ActionCallback`; without the flag, as in `OnClearDeckClicked`, green runs it and blue
    // cancels.
    warning.GreenButtonCancels = true;
    warning.ActionCallback = WhileAlive([this] { ResetDeckChanges(); });
    UI().ActivateGUI(DeckWarningPopupParameters::GUIName, warning);
}

void PelkEditDeckScreen::OnDeckSelected(int index) {
    CloseFilterPanelIfOpened();
    PlayButtonClick();
    if (!Editor().WasDeckChanged()) return SwitchToDeck(index);
    // The question is about the deck being edited, so the chooser names that one until it is answered.
    AskToSave(WhileAlive([this, index] { SwitchToDeck(index); }));
    // Needed whether or not the question could be asked. If slot 0 has changes and slot 2 is
    // picked, the chooser goes back to 0; a confirm then saves the deck of slot 0, and
    // `SwitchToDeck(2)` redraws everything for slot 2.
    UpdateDeckSizeText();
}

void PelkEditDeckScreen::SwitchToDeck(int index) {
    Editor().SwitchToDeck(index);
    RefreshDeckAndLibrary();
}

// Changes are not undone one by one: loading the deck into the editor again replaces the working
// copy.
void PelkEditDeckScreen::ResetDeckChanges() {
    Editor().LoadDeckForEditing();
    RefreshDeckAndLibrary();
}

// No deck rule is checked here. An emptied deck may stand while editing goes on, and the minimums
// come into play when the player leaves or picks another slot with changes.
void PelkEditDeckScreen::OnClearDeckClicked() {
    if (tutorialMode) return;
    CloseFilterPanelIfOpened();
    DeckWarningPopupParameters warning;
    warning.MainMessageStr = Localized("UI_DeckScreen_ClearCardsConfirm");
    warning.GreenButtonStr = Localized("UI_DeckScreen_ClearCards");
    warning.BlueButtonStr = Localized("UI_ConfirmationPopup_Cancel");
    warning.ActionCallback = WhileAlive([this] {
        Editor().ClearDeck();
        RefreshDeckAndLibrary();
    });
    UI().ActivateGUI(DeckWarningPopupParameters::GUIName, warning);
}

void PelkEditDeckScreen::OnOptimizeClicked() {
    CloseFilterPanelIfOpened();
    // On false the lists are left as they are, and neither the success message nor the analytics
    // event is sent.
    if (!Editor().OptimizeTempDeck()) return ShowSmallPopup(Localized("UI_DeckScreen_CantOptimize"));
    RefreshDeckAndLibrary();
    overlayMessage->Show(Localized("UI_DeckScreen_DeckOptimized"));
    Analytics().SendCustomEvent("EditDeck_AutoOptimize", {{"AutoOptimizeValue", true}, {"gameFeature", "edit_deck"}});
}

void PelkEditDeckScreen::OnOverlayClicked() {
    // The overlay also carries the dragged card, so a click on it without the tooltip must not
    // switch it off.
    if (!powerTooltip->ActiveSelf()) return;
    powerTooltip->SetActive(false);
    generalOverlay->SetActive(false);
}

void PelkEditDeckScreen::OnFilterChange(const FilterSettings& settings) {
    // Stored before the redraw, which reads the filter from the player. The assignment yields the
    // player's own object, so `stored` refers to that and not to the argument.
    FilterSettings& stored = CurrentPlayer().FilterFor(Library) = settings;
    RefreshLibrary();
    filterButton->Refresh(stored);
}

PelkEditDeckScreen::DragPosition PelkEditDeckScreen::GetDragPosition(Vec2 point) const {
    // The library is tested first, so a point that lies in both areas counts as library.
    if (ContainsPixel(cardsGridScroll->GetNode(), point)) return DragPosition::Library;
    return ContainsPixel(deckContainer->DeckAreaRect(), point) ? DragPosition::Deck : DragPosition::None;
}

void PelkEditDeckScreen::OnTapAndHoldStarted(const CardPtr& card, Vec2 point) {
    const DragPosition start = GetDragPosition(point);
    dragStartPosition = DragPosition::None;
    if (start == DragPosition::None) return;
    // Only a drag out of the library can break a limit on adding, so only that one is checked, and
    // before the card is lifted. If it is refused, the player sees why and `dragStartPosition`
    // stays `None`, which makes the later drag and finish events of the same gesture do nothing.
    if (start == DragPosition::Library && !ProcessEditResult(Editor().CanAddCardToDeck(card), card)) return;
    dragStartPosition = start;
    generalOverlay->SetActive(true);
    draggableCardView->Populate(card, BattlePlayType::None);
    // Places the card under the finger at once; otherwise it would show where the previous drag
    // left it until the finger moved.
    OnTapAndHoldDrag(point);
}

void PelkEditDeckScreen::OnTapAndHoldDrag(Vec2 point) {
    if (dragStartPosition == DragPosition::None || !draggableCardView) return;
    draggableCardView->GetNode().SetWorldPosition(Global<Display>().PixelToWorld(point));
}

// The drop counts only when it ends in the other area: library to deck adds the card, deck to
// library takes it out. A deck card dropped outside both areas stays in the deck, and one dropped
// where it started changes nothing. The drag state is cleared before all this, so no early return
// can leave a drag open.
void PelkEditDeckScreen::OnTapAndHoldFinished(const CardPtr& card, Vec2 point) {
    const DragPosition start = std::exchange(dragStartPosition, DragPosition::None);
    if (start == DragPosition::None) return;
    generalOverlay->SetActive(false);
    const DragPosition end = GetDragPosition(point);
    if (end == DragPosition::None || start == end) return;
    if (end == DragPosition::Deck) {
        // Not checked again here, since `CanAddCardToDeck` already accepted the card when the drag
        // began.
        Editor().AddCardToCurrentDeck(card);
    } else {
        Editor().MoveCardToLibrary(card);
    }
    RefreshDeckAndLibrary();
}

// Both conditions matter, as `tutorialProgress` keeps its last value after a tutorial ends and
// `tutorialMode` alone tells that one is running.
void PelkEditDeckScreen::OnCardClicked(const CardPtr& card) {
    // A card that the tutorial lifts over its shade is part of the overlay: a tap on it goes on with the tutorial,
    // where the card's details would open beneath the overlay.
    if (tutorialMode && tutorialProgress) return (this->*tutorialProgress)();
    CloseFilterPanelIfOpened();
    ShowCardInfo(card);
}

// At most one tutorial starts per opening. The editing one goes first, and the one about slots
// also needs the slots to be unlocked.
void PelkEditDeckScreen::StartTutorials() {
    TutorialManager& tutorials = TutorialManager::Instance();
    if (tutorials.CheckDeckEditTutorial()) {
        SetTutorialMode(true);
        ProgressNextEditDeckStep();
    } else if (Editor().DeckSlotsUnlocked() && tutorials.CheckDeckSlotsTutorial()) {
        SetTutorialMode(true);
        ProgressNextDeckSlotsStep();
    }
}

void PelkEditDeckScreen::SetTutorialMode(bool value) {
    tutorialMode = value;
    nameEditableDeckDropdown->SetTutorialMode(value);
}

void PelkEditDeckScreen::ShowTutorialStep(const char* tutorial, std::vector<Ref<Node>> highlights,
                                          const Ref<Node>& arrowAnchor, void (PelkEditDeckScreen::*progress)()) {
    // Kept so that a tap on a highlighted card runs the same step as the tutorial's own continue
    // callback. An empty `arrowAnchor` shows the step without an arrow.
    tutorialProgress = progress;
    TutorialScreen::Show(
        TutorialStep{.FtueKey = tutorial,
                     .HighlightObjectsList = std::move(highlights),
                     .ArrowPosition = arrowAnchor ? std::optional(arrowAnchor->WorldPosition()) : std::nullopt,
                     .ContinueCallback = WhileAlive([this, progress] { (this->*progress)(); })});
}

// Each call shows the stored step and then stores the next, so the stored number is one ahead of
// what is on show. From 0, the deck is shown and 1 stored; the next calls show the collection and
// store 2, then show the drag lesson and store 3; the call after that finishes the tutorial.
void PelkEditDeckScreen::ProgressNextEditDeckStep() {
    TutorialManager& tutorials = TutorialManager::Instance();
    const auto show = [this](std::vector<Ref<Node>> highlights, const Ref<Node>& arrowAnchor = nullptr) {
        ShowTutorialStep(TutorialManager::FTUEDeckEditing, std::move(highlights), arrowAnchor,
                         &PelkEditDeckScreen::ProgressNextEditDeckStep);
    };
    std::vector<Ref<Node>> deck{deckContainer->GetNode()};
    if (namesDecks) deck.emplace_back(nameEditableDeckDropdown->GetNode());

    const int step = static_cast<int>(tutorials.DeckEditingTutorialCurrentStep());
    switch (step) {
        case 0: show(deck); break;
        case 1:
            TutorialScreen::RestoreHighlightedObjects();
            show({midElementsContainer});
            break;
        case 2:
            // The card being carried is drawn above the lesson's shade too.
            deck.push_back(generalOverlay);
            // Unlike step 1, this one does not restore the earlier highlights first, so the
            // collection is not put back here before the deck and the overlay are lifted.
            show(deck, dragCardsTutorialArrowAnchor);
            break;
        case 3:
            TutorialScreen::Hide();
            tutorials.SetDeckEditingTutorialCurrentStep(DeckTutorialStep::DONE);
            SetTutorialMode(false);
            if (Device().Platform == RuntimePlatform::WebGLPlayer) PlayerDataManager::Instance().SaveGame();
            // Puts the overlay, which the drag lesson had highlighted, last among its siblings
            // again so that a carried card is drawn over them. The return is essential: going on
            // to the line after the switch would overwrite `DONE` with 4.
            return generalOverlay->SetAsLastSibling();
    }
    tutorials.SetDeckEditingTutorialCurrentStep(DeckTutorialStep{step + 1});
}

// Works like `ProgressNextEditDeckStep` with its own stored step: 0 points the arrow at the
// chooser, 1 shows the deck together with the chooser, 2 ends the tutorial.
void PelkEditDeckScreen::ProgressNextDeckSlotsStep() {
    TutorialManager& tutorials = TutorialManager::Instance();
    const auto show = [this](std::vector<Ref<Node>> highlights, const Ref<Node>& arrowAnchor = nullptr) {
        ShowTutorialStep(TutorialManager::FTUEDeckSlots, std::move(highlights), arrowAnchor,
                         &PelkEditDeckScreen::ProgressNextDeckSlotsStep);
    };
    // Picks the chooser that `InitDeckDropdown` leaves active, as the other one is hidden.
    const Ref<Node> target = namesDecks ? &nameEditableDeckDropdown->GetNode() : selectDeckDropdownContainer.Get();

    const int step = static_cast<int>(tutorials.DeckSlotsTutorialCurrentStep());
    switch (step) {
        case 0: show({target}, deckSlotsTutorialArrowAnchor); break;
        case 1:
            TutorialScreen::RestoreHighlightedObjects();
            show({deckContainer->GetNode(), target});
            break;
        case 2:
            TutorialScreen::RestoreHighlightedObjects();
            TutorialScreen::Hide();
            tutorials.SetDeckSlotsTutorialCurrentStep(DeckTutorialStep::DONE);
            // Returns before the line after the switch, which would replace `DONE` with 3.
            return SetTutorialMode(false);
    }
    tutorials.SetDeckSlotsTutorialCurrentStep(DeckTutorialStep{step + 1});
}

}  // namespace Halvery::Zelvora
