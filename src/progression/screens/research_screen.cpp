/*
 * Runs the lab as two sliding panels, the slots and the card picking. A slot tap leads to
 * unlocking, speeding up, collecting or picking; picked cards are judged by EvaluatePair, and
 * StartResearching leads to Research, which slides back to the slots. The picks are held twice, in
 * the champion and action places and in the ComboManager's first and second selection, and both
 * must change together. The tutorial is laid over this: ProgressNextStep shows the stored stage
 * and then stores the next, so the stored stage runs one ahead of what is on screen.
 */
#include <algorithm>

#include "app/audio/sound_id.hpp"
#include "app/data/starter_deck_info.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/lists/sort_utils.hpp"
#include "cards/views/card_ui_view.hpp"
#include "cards/views/searchable_card_scroller.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "home/screens/way_back.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "progression/research_rules.hpp"
#include "progression/screens/research_popup_parameters.hpp"
#include "progression/screens/research_screen_parameters.hpp"
#include "progression/screens/upgrade_recycle_screen_parameters.hpp"
#include "progression/views/research_views.hpp"
#include "progression/views/tutorial_steps.hpp"
#include "progression/views/upgrade_widgets.hpp"

namespace Halvery::Vantrel {

/// The lab: a view of the research slots, and one where the two cards of a new research are picked.
class ResearchScreen : public Screen {
    /// What the research tutorial shows next.
    enum TutorialStage { FirstCard, SecondCard, StartButton, RunningSlot, SpeedUp, Farewell, LastTap };

    /// Where a picked card stands.
    struct CardPlace {
        Ref<ResearchCardContainerView> Container;
        Ref<CardUIView> View;
        CardPtr Card;
    };

    void Bind(Binder& bind) override;
    void OnAwake() override;
    void OnTamberUIInit() override;
    void OnEnter() override { RefreshSlots(); }
    void OnFocus() override;
    void OnBackButtonPressed() override;
    void OnUIDestroy() override;

    void PopulateSlot(int index, bool justStarted = false);
    void ClosedInvalidPopup();
    void RefreshSlots();
    void OnSlotButtonClicked(ResearchComboSlot& slot);
    void OnLockedSlotClicked(const ResearchComboSlot& slot);
    void OnIdleSlotClicked(int slotIndex);
    void SlotUnlocked(int slotIndex);
    void ShowResearchingMessage(int slotIndex);
    void OfferSpeedUp(int slotIndex, const ResearchRules::ComboCards& cards, int remaining);
    void Collect(int slotIndex, const ResearchRules::ComboCards& cards);

    void SwitchToResearch(int slotIndex, bool withTutorialCards = false);
    void SwitchToLab();
    void Slide(const char* state);
    void OnSlideOver();
    void ClearScreenData();
    void OnUpgradeButtonClicked();

    void SelectResearchCard(const CardPtr& card, BaseCardView& tappedView);
    void UnselectCard(CardPlace& place);
    // Whatever is not a champion goes to the action place, so other kinds of card have to be kept
    // out beforehand. SwitchToResearch removes the final forms for that reason.
    CardPlace& PlaceFor(const CardPtr& card) { return card->IsChampionCard() ? champion : action; }
    void ShowPlaces();
    void ShakePlaces();
    void RefreshScroll();
    void EvaluatePair();
    CardPtr ResultCard() const;
    void StartResearching();
    void ExplainInvalidPair(const char* messageId);
    Task<> Research();

    void SortLibraryForFTUE();
    void SortLibraryByComboForFTUE();
    void CheckResearchNewUserFlow();
    void ProgressNextStep();
    bool PointAtCard(int index, bool characterOnLeft, const std::function<bool(const CardPtr&)>& leadsOn);
    void PointAtSlot(const char* dialogueId);
    void EndTutorial();

    CardScroller& Carousel() const { return scroller->CardScroller(); }
    static ComboManager& Combos() { return ComboManager::Instance(); }
    // A reference to the ComboManager's own flag, so an assignment through it outlives this
    // screen.
    static bool& TutorialMode() { return Combos().ResearchTutorialMode; }
    static int Stage() { return TutorialManager::Instance().ResearchTutorialCurrentStep(); }
    static void SetStage(int stage) { TutorialManager::Instance().SetResearchTutorialCurrentStep(stage); }
    static bool IsTutorialOpen() { return !TutorialManager::Instance().IsResearchTutorialComplete(); }

    Ref<HomeOrCloseLook> backButtonLook;
    Ref<Animator> panelAnimator;
    Ref<ScreenSlideAnimEvents> slideEvents;
    Ref<SearchableCardScroller> scroller;
    Ref<ResearchStartButtonView> startButtonView;
    std::vector<Ref<ResearchComboSlot>> slots;
    CardPlace champion, action;
    const CardDecorationPtr placeDecoration = MakeDecoration({.ShowLevelRequirement = true});

    ResearchScreenParameters parameters;
    ResearchFTUEInfo researchFTUEInfo;
    std::vector<int> unlockLevels;
    CardList filteredLibrary;
    // The answer of the last EvaluatePair. Code that changes the places must call it again before
    // StartResearching relies on this.
    ComboResults comboResult = ComboResults::TooFewCardsCombo;
    int researchSlot = 0;
    bool isShowingSlots = true;
    bool isSliding = false;
    bool wentToUpgrade = false;
    // While false, the tutorial accepts taps on slot 0 only.
    bool tutorialEnableSlots = true;
    // True from the first card pointer until the start button is pointed at. Meanwhile each
    // accepted pick moves the tutorial on.
    bool cardSelectionTutorialStep = false;
};

REGISTER_COMPONENT(ResearchScreen);

void ResearchScreen::Bind(Binder& bind) {
    Screen::Bind(bind);
    bind("back", backButtonLook);
    bind("slider", panelAnimator);
    bind("slider", slideEvents);
    bind("library", scroller);
    bind("starter", startButtonView);
    bind.All("slot", slots);
    bind("championPlace", champion.Container);
    bind("championPlace/card", champion.View);
    bind("actionPlace", action.Container);
    bind("actionPlace/card", action.View);
    bind.OnClick("upgrade", &ResearchScreen::OnUpgradeButtonClicked);
    bind.OnClick("backToSlots", &ResearchScreen::SwitchToLab);
}

void ResearchScreen::OnAwake() {
    slideEvents->OnSlideOver.Subscribe(this, &ResearchScreen::OnSlideOver);
    startButtonView->OnClicked.Subscribe(this, &ResearchScreen::StartResearching);
    for (const auto& slot : slots) slot->OnClicked.Subscribe(this, &ResearchScreen::OnSlotButtonClicked);
    // The lambda copies the pointer, which refers to a member of this screen and so stays valid
    // after the loop.
    for (CardPlace* place : {&champion, &action})
        place->View->SetOnClick([this, place](const CardPtr&) { UnselectCard(*place); });
}

void ResearchScreen::OnTamberUIInit() {
    if (const auto given = GetParameters<ResearchScreenParameters>()) parameters = *given;
    backButtonLook->Refresh();
    scroller->Populate(SortAndFilterScreenTypes::Research);
    using enum CardBannerType;
    Carousel().Init(CardScroller::CardType::CARD_FULL,
                    MakeDecoration({.ShowLevelRequirement = true, .Banners = {FinalForm, NoCombo, Learned}}));
    Carousel().SetOnCardClickedCallback(
        [this](const CardPtr& card, BaseCardView& view) { SelectResearchCard(card, view); });

    if (const StarterDeckInfo* starter = CurrentPlayer().GetStarterDeckData())
        researchFTUEInfo = starter->ResearchFTUEInfo;
    // Has to be filled before PopulateSlot reads it.
    unlockLevels = Combos().GetSlotsUnlockLevel();
    for (int index = 0; index < std::ssize(slots); ++index) PopulateSlot(index);

    if (parameters.GoToResearch) {
        const auto& research = Combos().ResearchSlots();
        // Takes the first slot that is unlocked and empty. When there is none, the screen stays on
        // the slots.
        const auto free = std::ranges::find_if(research, &ResearchSlotData::IsFree);
        if (free != research.end()) SwitchToResearch(static_cast<int>(free - research.begin()));
    } else if (IsTutorialOpen() && Stage() > StartButton) {
        // From this stage on the tutorial points at a slot, which is already in view. Earlier
        // stages need the card picking and are started by OnSlideOver.
        CheckResearchNewUserFlow();
    }
}

void ResearchScreen::OnBackButtonPressed() {
    if (TutorialMode()) return;
    ClearScreenData();
    const auto next = parameters.GoToScreenParameter;
    if (!next) return ReturnToLastScreen(GetGUIName());
    Deactivate();
    UI().ActivateGUI(next->ScreenGUIName, next->Parameters);
}

void ResearchScreen::OnUIDestroy() {
    // The flag lives in the ComboManager, so it would still be on for the next screen if it were
    // not cleared here.
    if (std::exchange(TutorialMode(), false)) TutorialSteps::HideOverlay();
    ClearScreenData();
}

// A slot beyond the known unlock levels gets -1: with three levels, indices 0 to 2 take their own
// and index 3 gets -1.
void ResearchScreen::PopulateSlot(int index, bool justStarted) {
    slots.at(index)->Popuplate(index, index < std::ssize(unlockLevels) ? unlockLevels[index] : -1, justStarted);
}

void ResearchScreen::RefreshSlots() {
    for (const auto& slot : slots) slot->Refresh();
}

void ResearchScreen::OnSlotButtonClicked(ResearchComboSlot& slot) {
    if (isSliding) return;
    // The stored stage is one ahead, so SpeedUp and LastTap are the stages at which the tutorial
    // is pointing at the slot and waiting for this tap.
    if (TutorialMode() &&
        ((Stage() != SpeedUp && Stage() != LastTap) || (!tutorialEnableSlots && slot.SlotIndex() != 0)))
        return;
    if (slot.Data().IsLocked) return OnLockedSlotClicked(slot);
    PlaySound(SoundId::ButtonClick);
    if (slot.Data().ResearchData) {
        ShowResearchingMessage(slot.SlotIndex());
    } else {
        OnIdleSlotClicked(slot.SlotIndex());
    }
}

void ResearchScreen::OnLockedSlotClicked(const ResearchComboSlot& slot) {
    // Slots below this index open by player level, so a tap only names the level. The others are
    // for sale.
    if (slot.SlotIndex() < ResearchComboSlot::FirstPurchasableSlot) {
        PlaySound(SoundId::Error);
        return ShowSmallPopup(Localized("Research_ReachLevelMessage", {{"level", std::to_string(slot.UnlockLevel())}}));
    }
    PlaySound(SoundId::ButtonClick);
    UnlockSlotPopupParameters popup;
    popup.SlotIndex = slot.SlotIndex();
    popup.BuyCallback = KeepAlive([this](int slotIndex) { SlotUnlocked(slotIndex); });
    UI().ActivateGUI(UnlockSlotPopupParameters::GUIName, std::move(popup));
}

void ResearchScreen::OnIdleSlotClicked(int slotIndex) {
    // Also true after the tutorial has been completed past this stage; EndTutorial then stores
    // nothing.
    if (Stage() >= LastTap) {
        EndTutorial();
    } else if (Stage() > RunningSlot && TutorialMode()) {
        ProgressNextStep();
    }
    SwitchToResearch(slotIndex, Stage() <= RunningSlot);
}

void ResearchScreen::SlotUnlocked(int slotIndex) {
    // Saved before the check below, so a paid unlock is kept even if the screen was destroyed
    // while the payment ran.
    PlayerDataManager::Instance().SaveGame(false);
    if (IsDestroyed()) return;
    SwitchToResearch(slotIndex, Stage() <= RunningSlot);
    PopulateSlot(slotIndex);
}

// Runs on a slot tap and again as the callback of a paid speed-up. The second time no time
// remains, so the same path collects the research instead of offering to speed it up.
void ResearchScreen::ShowResearchingMessage(int slotIndex) {
    const std::optional<ResearchData> research = Combos().ResearchSlots().at(slotIndex).ResearchData;
    if (!research) return;
    const auto cards = ResearchRules::CardsOf(*research);
    if (!cards) {
        ResearchRules::Discard(slotIndex);
        // The tutorial's remaining steps need a running research, and this slot has just lost its
        // own.
        if (TutorialMode()) EndTutorial();
        return RefreshSlots();
    }
    // Also when there is nothing left to speed up, or the reveal would leave the tutorial a step behind.
    if (TutorialMode() && Stage() == SpeedUp) ProgressNextStep();
    if (const int remaining = research->GetRemainingTime(); remaining > 0) {
        OfferSpeedUp(slotIndex, *cards, remaining);
    } else {
        Collect(slotIndex, *cards);
    }
}

void ResearchScreen::OfferSpeedUp(int slotIndex, const ResearchRules::ComboCards& cards, int remaining) {
    FinishResearchPopupParameters popup;
    popup.TimeRemaining = remaining;
    popup.SlotIndex = slotIndex;
    popup.Rarity = cards.Result->CardRarity;
    popup.Card1 = cards.Hero;
    popup.Card2 = cards.Action;
    popup.OnFinishCallback = KeepAlive([this, slotIndex] { ShowResearchingMessage(slotIndex); });
    // Without its speed-up the tutorial cannot go on.
    popup.Completed = WhileAlive([this, slotIndex] {
        // A paid speed-up collects the research and empties the slot, so a research that is still
        // there means the offer was not taken.
        if (TutorialMode() && Combos().ResearchSlots().at(slotIndex).ResearchData) EndTutorial();
    });
    UI().ActivateGUI(FinishResearchPopupParameters::GUIName, std::move(popup));
}

void ResearchScreen::Collect(int slotIndex, const ResearchRules::ComboCards& cards) {
    // Collected before the reveal opens, so what was learned is saved however the popup ends.
    ResearchRules::Collect(slotIndex, cards);
    ResearchFinishedPopupParameters popup;
    popup.Card1 = cards.Hero;
    popup.Card2 = cards.Action;
    popup.ResultCard = cards.Result;
    popup.CloseCallback = WhileAlive([this] {
        if (TutorialMode()) ProgressNextStep();
    });
    UI().ActivateGUI(ResearchFinishedPopupParameters::GUIName, std::move(popup));
    RefreshSlots();
}

void ResearchScreen::SwitchToResearch(int slotIndex, bool withTutorialCards) {
    isShowingSlots = false;
    // Until Farewell, slot 0 is used whenever it is free, because the tutorial points at the first
    // slot. Tapping slot 2 at the stage FirstCard therefore starts the research in slot 0.
    researchSlot = Stage() < Farewell && Combos().ResearchSlots().front().IsFree() ? 0 : slotIndex;
    // This empties filteredLibrary, so it must run before the library is copied in below.
    ClearScreenData();
    ShowPlaces();
    EvaluatePair();
    // Picking takes cards out of this copy and leaves the player's library as it is.
    filteredLibrary = CurrentPlayer().Library;
    std::erase_if(filteredLibrary, std::mem_fn(&AlchemyCard::IsFinalFormCard));
    if (withTutorialCards) SortLibraryForFTUE();
    Slide("ResearchScreenSlideToLeft");
    RefreshScroll();
}

void ResearchScreen::SwitchToLab() {
    isShowingSlots = true;
    ClearScreenData();
    // Run again on the emptied places, so that comboResult and the start button keep nothing of
    // the old pair.
    EvaluatePair();
    Slide("ResearchScreenSlideToRight");
    scroller->ChangeFilterScreenType(SortAndFilterScreenTypes::Research);
}

void ResearchScreen::Slide(const char* state) {
    // Blocks slot taps and the upgrade button until OnSlideOver clears it.
    isSliding = true;
    Carousel().SetMode(CardScroller::ScrollMode::LOCKED);
    panelAnimator->Play(state);
}

void ResearchScreen::OnSlideOver() {
    // SwitchToLab clears the picks without redrawing the places, so the cards stay visible during
    // the slide and are dropped here.
    ShowPlaces();
    isSliding = false;
    Carousel().RefreshBounds();
    // At earlier stages the carousel stays locked, and PointAtCard or EndTutorial unlocks it.
    if (Stage() > SpeedUp) Carousel().SetMode(CardScroller::ScrollMode::INTERACTABLE);
    if (!isShowingSlots && IsTutorialOpen() && !Root().IsClosing()) CheckResearchNewUserFlow();
}

void ResearchScreen::ClearScreenData() {
    filteredLibrary.clear();
    champion.Card = action.Card = Combos().ResearchFirstSelected = Combos().ResearchSecondSelected = nullptr;
}

void ResearchScreen::OnUpgradeButtonClicked() {
    if (isSliding || TutorialMode()) return;
    wentToUpgrade = true;
    UI().ActivateGUI(UpgradeRecycleScreenParameters::GUIName, FlowModeEnter::DISABLE_OTHERS);
}

/// The upgrade screen may have raised, fused or recycled the picked cards.
void ResearchScreen::OnFocus() {
    // Other returns of focus need no refresh. The flag is cleared as it is read, so one visit to
    // the upgrade screen refreshes once.
    if (!std::exchange(wentToUpgrade, false)) return;
    filteredLibrary = CurrentPlayer().Library;
    for (CardPlace* place : {&champion, &action}) {
        if (!place->Card) continue;
        const CardList copies = CurrentPlayer().GetCardsFromLibraryByName(place->Card->CardName());
        // The picked copy may be gone or outdated, so the place takes the highest copy of the same
        // name: of levels 2 and 5, the one at 5. With no copy left the place becomes empty.
        place->Card = copies.empty() ? nullptr : std::ranges::max(copies, {}, &AlchemyCard::CardLevel);
        std::erase(filteredLibrary, place->Card);
    }
    // The first selection must not stay empty while a card is picked, so a lone action card moves
    // up to it.
    Combos().ResearchFirstSelected = champion.Card ? champion.Card : action.Card;
    Combos().ResearchSecondSelected = champion.Card ? action.Card : nullptr;
    ShowPlaces();
    RefreshScroll();
    EvaluatePair();
}

void ResearchScreen::SelectResearchCard(const CardPtr& card, BaseCardView& tappedView) {
    PlaySound(SoundId::ButtonClick);
    // A card without combos cannot be part of a pair, so it is refused before it reaches a place.
    if (card->GetComboCount() == 0) {
        ShowSmallPopup(Localized("Research_FinalFormMessage"));
        ShakePlaces();
        return dynamic_cast<CardUIView&>(tappedView).ShakeCard();
    }
    CardPlace& place = PlaceFor(card);
    // A taken place keeps its card until the player unselects it.
    if (place.Card) return;

    TutorialSteps::RestoreHighlights();
    // The ComboManager's first free selection gets the card, so first and second follow the order
    // of the taps, not the champion and action places.
    place.Card = card;
    (Combos().ResearchFirstSelected ? Combos().ResearchSecondSelected : Combos().ResearchFirstSelected) = card;
    ShowPlaces();
    std::erase(filteredLibrary, card);
    if (IsTutorialOpen()) SortLibraryByComboForFTUE();
    RefreshScroll();
    EvaluatePair();
    // Called here to explain why a full pair cannot start. A valid pair waits for the start
    // button, and a lone card waits for its partner.
    if (comboResult != ComboResults::ValidCombo && comboResult != ComboResults::TooFewCardsCombo) StartResearching();
    // Comes last, because the next step searches the refreshed carousel and judges its cards
    // against the first selection.
    if (cardSelectionTutorialStep) ProgressNextStep();
}

void ResearchScreen::UnselectCard(CardPlace& place) {
    if (!place.Card) return;
    filteredLibrary.push_back(std::exchange(place.Card, {}));
    // At most one card is left, and it becomes the first selection whatever the order of the taps.
    // If A was picked before B, unselecting A makes B the first.
    Combos().ResearchFirstSelected = champion.Card ? champion.Card : action.Card;
    Combos().ResearchSecondSelected = nullptr;
    if (!Combos().ResearchFirstSelected) {
        CurrentPlayer().ResetFilterSetting(SortAndFilterScreenTypes::ResearchSecondaryChampion);
        CurrentPlayer().ResetFilterSetting(SortAndFilterScreenTypes::ResearchSecondaryAction);
    }
    ShowPlaces();
    RefreshScroll();
    EvaluatePair();
}

void ResearchScreen::ShowPlaces() {
    for (const CardPlace* place : {&champion, &action}) {
        place->Container->ToggleDecorations(place->Card != nullptr);
        if (place->Card) place->View->Populate(place->Card, -1, placeDecoration);
    }
}

void ResearchScreen::ShakePlaces() {
    for (const CardPlace* place : {&action, &champion}) {
        if (place->Card) place->View->ShakeCard();
    }
}

void ResearchScreen::RefreshScroll() {
    const CardPtr& first = Combos().ResearchFirstSelected;
    // After the first pick the list looks for the partner: a champion leads to the filter for
    // action cards, and an action card to the one for champions.
    auto screenType = SortAndFilterScreenTypes::Research;
    if (first && first->IsChampionCard()) screenType = SortAndFilterScreenTypes::ResearchSecondaryAction;
    if (first && first->IsActionCard()) screenType = SortAndFilterScreenTypes::ResearchSecondaryChampion;
    // In full, or the filter button would go on editing the filter of the list before.
    scroller->Populate(screenType);
    scroller->SetCards(filteredLibrary, false, IsTutorialOpen());
    scroller->SetOptionsContainerActive(!champion.Card || !action.Card);
}

void ResearchScreen::EvaluatePair() {
    comboResult = Combos().IsValidCombo(champion.Card, action.Card);
    const bool canStart = comboResult == ComboResults::ValidCombo;
    startButtonView->ToggleDecorations(
        canStart ? ResearchDurationText(Combos().CalculateResearchTime(ResultCard()), true) : "");
}

// Needs a valid pair, because value() throws when the two cards have no result. Both callers make
// sure of ValidCombo first.
CardPtr ResearchScreen::ResultCard() const {
    return MakeCard(Combos().FindResultFromCombination(champion.Card, action.Card).value());
}

void ResearchScreen::StartResearching() {
    switch (comboResult) {
        case ComboResults::ValidCombo: break;
        case ComboResults::InvalidCombo: return ExplainInvalidPair("Research_ErrorMessage_4");
        case ComboResults::LearnedCombo: return ExplainInvalidPair("Research_ErrorMessage_3");
        case ComboResults::ResearchingCombo: return ExplainInvalidPair("Research_ErrorMessage_2");
        case ComboResults::TooFewCardsCombo: return ExplainInvalidPair("Research_ErrorMessage_1");
        default:
            // The places show the level that is still needed.
            ShowPlaces();
            return PlaySound(SoundId::Error);
    }
    // The tutorial has no stage for the confirmation popup, so the research starts without it.
    if (TutorialMode()) {
        Research();
        return;
    }
    ConfirmResearchPopupParameters popup;
    popup.ResultCard = ResultCard();
    popup.ConfirmCallback = WhileAlive([this] { Research(); });
    UI().ActivateGUI(ConfirmResearchPopupParameters::GUIName, std::move(popup));
}

void ResearchScreen::ExplainInvalidPair(const char* messageId) {
    PlaySound(SoundId::Error);
    ShakePlaces();
    GenericSmallPopupParameters popup;
    popup.Message = Localized(messageId);
    popup.Completed = WhileAlive([this] { ClosedInvalidPopup(); });
    UI().ActivateGUI("GenericSmallPopup", true, std::move(popup));
}

void ResearchScreen::ClosedInvalidPopup() {
    // Gives back the second pick and keeps the first, so another partner can be tried. The second
    // selection is empty until both places are taken, hence the test.
    if (champion.Card && action.Card) UnselectCard(PlaceFor(Combos().ResearchSecondSelected));
}

Task<> ResearchScreen::Research() {
    // Tested again, because the pair may have changed while the confirmation popup was open.
    if (comboResult != ComboResults::ValidCombo) co_return;
    if (TutorialMode()) {
        tutorialEnableSlots = false;
        TutorialSteps::HideOverlay();
    }
    // Copied, because researchSlot can change while this coroutine waits.
    const int slotIndex = researchSlot;
    // Must come before SwitchToLab, which clears both picked cards.
    Combos().Research(champion.Card, action.Card, slotIndex, "research");
    SwitchToLab();
    co_await WaitUntil([this] { return !isSliding || IsDestroyed(); });
    PopulateSlot(slotIndex, true);
    if (!TutorialMode()) co_return;
    // The next step points at this slot, so it waits until the cards have dropped in. The wait
    // also ends if the slot itself is gone.
    co_await WaitUntil([slot = slots[slotIndex]] { return !slot || !slot->IsCardDropping(); });
    if (TutorialMode()) ProgressNextStep();
}

// Moves the tutorial's cards to the front in their listed order and keeps the order of the rest.
// From A B C D with the names D and B, the first rotation gives D A B C and the second D B A C. A
// name that is not found is skipped.
void ResearchScreen::SortLibraryForFTUE() {
    auto front = filteredLibrary.begin();
    for (const std::string& name : researchFTUEInfo.ResearchFTUECards) {
        const auto found = std::ranges::find(front, filteredLibrary.end(), name, &AlchemyCard::CardName);
        if (found != filteredLibrary.end()) std::rotate(front++, found, found + 1);
    }
}

void ResearchScreen::SortLibraryByComboForFTUE() {
    // The tuple is compared from left to right and false sorts before true, so cards without
    // combos go last. The priority against the first pick comes next, and the name breaks ties.
    filteredLibrary = SortUtils::SortedBy(filteredLibrary, [](const CardPtr& card) {
        return std::tuple(card->GetComboCount() == 0,
                          SortUtils::GetComboResearchPriority(Combos().ResearchFirstSelected, card), card->DisplayName);
    });
}

void ResearchScreen::CheckResearchNewUserFlow() {
    // Past SpeedUp the offer to speed up has already been reached, so the tutorial is closed
    // instead of resumed.
    if (Stage() > SpeedUp) return EndTutorial();
    if (Stage() == SpeedUp) {
        // SpeedUp is stored while the pointer at the running slot is on screen. Going back one
        // stage shows that pointer again.
        SetStage(RunningSlot);
    } else {
        const auto owned = [](const std::string& name) {
            const CardList copies = CurrentPlayer().GetCardsFromLibraryByName(name);
            return copies.empty() ? nullptr : copies.front();
        };
        const std::string& name1 = researchFTUEInfo.ResearchFTUECard1;
        const std::string& name2 = researchFTUEInfo.ResearchFTUECard2;
        const ComboResults answer = Combos().IsValidCombo(owned(name1), owned(name2));
        if (answer == ComboResults::LearnedCombo) {
            Log::Warning("Trying to start Research FTUE, but {} and {} combo is already learned!", name1, name2);
            return EndTutorial();
        }
        // The stage is worked out from the player's cards and not from where an interrupted run
        // stopped. One stored as StartButton starts over at FirstCard, unless the pair is already
        // being researched.
        SetStage(answer == ComboResults::ResearchingCombo ? RunningSlot : FirstCard);
        // The cards are pointed at once the research view shows them; the next slot tap gets there.
        if (Stage() == FirstCard && isShowingSlots) return;
    }
    TutorialMode() = true;
    ProgressNextStep();
}

void ResearchScreen::ProgressNextStep() {
    const auto hasOpenCombo = [](const CardPtr& card) { return Combos().HasCardCombosAvailableToResearch(card); };
    const auto completesCombo = [](const CardPtr& card) {
        return Combos().IsValidComboWithFirstSelected(card) == ComboResults::ValidCombo;
    };
    const ResearchFTUEInfo& info = researchFTUEInfo;
    // Read once, because the branches that call EndTutorial change the stored stage. Those return
    // directly, so the line at the end cannot overwrite the completed value.
    const int stage = Stage();
    switch (stage) {
        case FirstCard:
            cardSelectionTutorialStep = true;
            if (!PointAtCard(info.ResearchFTUECardIndex1, info.CharacterOnLeftForCard1, hasOpenCombo))
                return EndTutorial();
            PlaySound(SoundId::PoofAppear);
            break;
        case SecondCard:
            if (!PointAtCard(info.ResearchFTUECardIndex2, info.CharacterOnLeftForCard2, completesCombo))
                return EndTutorial();
            break;
        case StartButton:
            cardSelectionTutorialStep = false;
            TutorialSteps::PointAt(startButtonView->StartButton());
            break;
        case RunningSlot:
            PointAtSlot("ResearchTutorial_2");
            tutorialEnableSlots = true;
            break;
        // The speed-up popup brings its own arrow, so the overlay only has to make way.
        case SpeedUp: TutorialSteps::HideOverlay(); break;
        case Farewell: PointAtSlot("ResearchTutorial_3"); break;
        // LastTap has nothing to show: the tap on a free slot ends the tutorial in
        // OnIdleSlotClicked.
        default: return;
    }
    SetStage(stage + 1);
}

/// The card at the index, unless it is a dead end: then the first that leads on. False when none does.
bool ResearchScreen::PointAtCard(int index, bool characterOnLeft, const std::function<bool(const CardPtr&)>& leadsOn) {
    const CardList& cards = Carousel().GetCards();
    // The range is tested before the card is read. When the search finds nothing the index equals
    // the size, which the next line turns into false.
    if (index < 0 || index >= std::ssize(cards) || !leadsOn(cards[index]))
        index = static_cast<int>(std::ranges::find_if(cards, leadsOn) - cards.begin());
    if (index == std::ssize(cards)) return false;
    Carousel().FocusOnModelIndex(index, true);
    const bool pointed = TutorialSteps::PointAtCard(
        Carousel(), cards[index],
        {.DialogueID = "ResearchTutorial_1",
         .HorizontalPosition = characterOnLeft ? HorizontalPosition::Left : HorizontalPosition::Right,
         .DialogueType = TutorialDialogueType::Slim});
    // Slide locked the carousel and OnSlideOver leaves it locked at these stages, so without this
    // the player could not scroll.
    Carousel().SetMode(CardScroller::ScrollMode::INTERACTABLE);
    return pointed;
}

void ResearchScreen::PointAtSlot(const char* dialogueId) {
    // The first slot is the one SwitchToResearch prefers while the tutorial runs.
    TutorialSteps::PointAt(slots.front()->GetNode(), {.DialogueID = dialogueId,
                                                      .HorizontalPosition = HorizontalPosition::Right,
                                                      .ArrowOrientation = ArrowOrientation::Left});
}

void ResearchScreen::EndTutorial() {
    TutorialSteps::HideOverlay();
    TutorialMode() = cardSelectionTutorialStep = false;
    Carousel().SetMode(CardScroller::ScrollMode::INTERACTABLE);
    // The overlay, the flags and the scroll lock are undone on each call, but completion is stored
    // only if the tutorial was still open.
    if (!IsTutorialOpen()) return;
    SetStage(TutorialManager::FTUEStepsCompleted);
    TutorialSteps::SaveOnWeb();
}

}  // namespace Halvery::Vantrel
