/*
 * Runs the screen that follows a battle, as a chain of callbacks. It reports arena and heroic
 * battles to the server first, plays the result animation, fills a queue with reward and
 * suggestion entries, plays these one after another, and shows the buttons last. The rewards were
 * granted before the screen opened, so it only displays them. State passes between the stages
 * through members such as the star change, the earlier arena standing and the defeat advice, so
 * the stages depend on their order. Each way out unloads the battle, and whatever needs battle
 * data must be built before that.
 */
#include <deque>
#include <numeric>

#include "adventure/pelk_adventure_manager.hpp"
#include "adventure/screens/pelk_adventure_worlds_screen_parameters.hpp"
#include "adventure/screens/pelk_select_opponent_screen_parameters.hpp"
#include "app/audio/audio_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/feature_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "arena/arena_manager.hpp"
#include "arena/battle/arena_mode.hpp"
#include "arena/screens/arena_screen_parameters.hpp"
#include "battle/results/post_battle_suggestions.hpp"
#include "battle/results/views/currency_reward_views.hpp"
#include "battle/results/views/progress_reward_views.hpp"
#include "battle/results/views/suggestion_views.hpp"
#include "battle/results/views/summary_views.hpp"
#include "battle/results/views/victory_state_animation_container.hpp"
#include "battle/scene/battle_entry.hpp"
#include "cards/screens/pelk_edit_deck_screen_parameters.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/scroll_view.hpp"
#include "events/battle/heroic_mode.hpp"
#include "events/heroic_events_manager.hpp"
#include "events/screens/portal_screen_parameters.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/popups/processing_popup.hpp"
#include "framework/screens/go_to_screen_parameter.hpp"
#include "framework/screens/screen.hpp"
#include "framework/utility/utility.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "progression/screens/research_screen_parameters.hpp"
#include "progression/screens/upgrade_recycle_screen_parameters.hpp"
#include "shop/screens/tile_shop_screen_parameters.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr const char* HeroicScreenName = "HeroicTrialScreen";

// Does nothing unless the tutorial stands at exactly this step, so callers need not check where
// the player is.
void AdvanceTutorialFrom(MainTutorialStep step) {
    TutorialManager& tutorials = TutorialManager::Instance();
    if (tutorials.MainTutorialCurrentStep() == step) tutorials.AdvanceFTUEStep();
}

// Either condition ends the attempt: no health left or no cards left in the deck.
bool IsHeroicAttemptSpent() {
    return CurrentPlayer().HeroicHealth <= 0 || CurrentPlayer().HeroicDeck.empty();
}

const PostBattleSettingsData& SuggestionSettings() {
    return GameSettings().PostBattleSettings;
}

/// The one of three, in the order of `ResultTags`, that belongs to a result.
template <class T>
T ByResult(ResultTags result, T lost, T tied, T won) {
    return result == ResultTags::Won ? won : result == ResultTags::Tied ? tied : lost;
}

}  // namespace

/// Where every battle ends: reports it to the server where the mode needs that, shows the result, then the rewards and
/// suggestions one by one, and last the buttons that lead on.
class BattleResultsScreen : public Screen {
public:
    using Parameters = BattleResultsScreenParameters;

    // Raised once the last entry has finished its animation. AddEntry subscribes the entries to
    // it, and that is when their interaction is switched on.
    Event<> AllRewardCellsAnimationsCompleted;

private:
    void Bind(Binder& bind) override;
    bool SendPopupEvents() const override { return true; }
    void OnTamberUIInit() override;
    void OnExit() override;
    // Deliberately empty: the way out leads through the screen's own buttons, which appear when
    // the entries are done.
    void OnBackButtonPressed() override {}
    void Update() override;

    // Valid only once OnTamberUIInit has found the parameters.
    BattleManager& Battle() const { return *parameters->BattleManager; }
    bool IsWin() const { return Battle().Result == ResultTags::Won; }
    // Wider than the test in RunServerRequests: a PVP test battle shows the arena entries and
    // buttons but is not reported.
    bool IsArenaMatch() const { return Battle().IsPVPRegularMatch() || (Battle().IsPVP() && Battle().IsTestBattle()); }

    void InitScreen();
    void RunServerRequests();
    void ReportArenaBattle();
    void ReportHeroicBattle();
    void ShowResults();
    void ShowRewards();
    void ShowNextEntry();
    void ShowButtons();

    /// From the template of that name; empty, with an error logged, when the template lacks the entry's view.
    template <class T>
    Ref<T> AddEntry(std::string_view templateName);
    void SetXPProgressBox();
    void SetRecommendations();
    void SetModeRewards();
    void SetArenaRewards();
    void SetPortalRewards() {
        AddEntry<ProgressBoxRewardView>("PortalTierEntry")->Populate(GetPortalTierProgress(*parameters));
    }
    void CheckAndAddCurrencyRewards();
    /// A level-up's coins or gems are in the balance already: a currency's total rolls them in with the level-up.
    /// True when one of them offers or has applied the deck's optimisation.
    bool CheckAndAddCardRewards();
    void CheckAndAddPostBattleSuggestions(bool ignoreDeckOptimization);
    void AddCollectionSuggestions(bool ignoreDeckOptimization);
    void CheckAndShowGoToScreenSuggestion(SortAndFilterScreenTypes screenType, int showedCounter);

    void ShowGreenButton(std::string text, Action action);
    void ShowBattleButton(std::string text);
    void ShowAdviceButtons();
    void SetButtonsInteractable(bool interactable);

    void OnOKButtonClicked();
    void OnBackButtonClicked();
    Task<> OnBattleButtonClicked();
    Task<> ContinueHeroicTrial();
    void OnGoToScreenPressed(SortAndFilterScreenTypes screenType);

    GoToScreenParameter WorldMap(bool xpTargetReached = false) const;
    GoToScreenParameter BossSelection() const;
    bool WasNewProgressMade() const;
    void ExitAndGoToScreen(GoToScreenParameter screen, FlowModeEnter enterMode = FlowModeEnter::NORMAL);
    void ExitAndGoToPostAdventureBattleScreen();
    void ExitAndGoToBossSelectScreen() { ExitAndGoToScreen(BossSelection()); }
    void ExitAndGoToShop();

    std::shared_ptr<Parameters> parameters;

    Ref<Image> backgroundImage, patternImage;
    Color victoryColor, tieColor, defeatColor;
    Sprite victoryPattern, tiePattern, defeatPattern;
    Ref<Label> titleText, battleButtonText, greenButtonText;
    Ref<Animator> titleAnimator;
    Ref<VictoryStateAnimationContainer> victoryState;
    Ref<ScrollView> rewardsScroll;
    Ref<Button> topBackButton, battleButton, blueButton, greenButton;

    // Entries still to be shown, front first. Each is taken out as its animation starts.
    std::deque<Ref<BattleRewardBaseView>> pendingEntries;
    // Kept apart from the queue, which is empty by the time OnExit has to notify the suggestions.
    std::vector<Ref<BattleRewardWithActionView>> suggestions;
    // Set only when the battle was not won. ShowAdviceButtons reads the advice from it.
    Ref<DefeatAdviceView> defeatAdvice;
    /// What a tap finishes.
    Ref<ISkippableRewardAnimation> skippable;
    // Set by ShowGreenButton together with the label.
    Action greenButtonAction;
    /// None when the match was not reported.
    std::optional<ArenaStanding> preMatchStanding;
    int starsChange = 0;
    // While set, Update keeps the row scrolled towards its newest entry.
    bool animatingEntries = false;
    // Set by the reply to the heroic report. The player can then finish but not continue.
    bool heroicDataError = false;
    // Tells OnExit that another battle follows, so the main music must not start.
    bool battleAgain = false;
};

REGISTER_COMPONENT(BattleResultsScreen);

void BattleResultsScreen::Bind(Binder& bind) {
    Screen::Bind(bind);
    bind("backgroundImage", backgroundImage);
    bind("pattern", patternImage);
    bind.Attribute("victoryColor", victoryColor);
    bind.Attribute("tieColor", tieColor);
    bind.Attribute("defeatColor", defeatColor);
    bind.Attribute("victoryPattern", victoryPattern);
    bind.Attribute("tiePattern", tiePattern);
    bind.Attribute("defeatPattern", defeatPattern);
    bind("title", titleText);
    bind("headline", titleAnimator);
    bind("victoryState", victoryState);
    bind("rewards", rewardsScroll);

    bind("topBack", topBackButton);
    bind("battle", battleButton);
    bind("battle/label", battleButtonText);
    bind("blue", blueButton);
    bind("green", greenButton);
    bind("green/label", greenButtonText);
    bind.OnClick("topBack", &BattleResultsScreen::OnBackButtonClicked);
    bind.OnClick("battle", &BattleResultsScreen::OnBattleButtonClicked);
    bind.OnClick("blue", &BattleResultsScreen::OnBackButtonClicked);
    // The action is looked up at the click, because the button is bound long before the action is
    // chosen.
    bind.OnClick("green", [this] { greenButtonAction(); });
}

void BattleResultsScreen::OnTamberUIInit() {
    parameters = GetParameters<Parameters>();
    // Nothing else may run without parameters, as almost every step reads the battle through them.
    if (!parameters) return Log::Error("{} was opened without a battle", Parameters::GUIName);
    InitScreen();
    RunServerRequests();
}

void BattleResultsScreen::OnExit() {
    Screen::OnExit();
    // The exchange empties the member before the first call, so each suggestion is told once.
    for (const auto& suggestion : std::exchange(suggestions, {})) suggestion->OnBeforeClose();
    CurrentPlayer().SavePostBattleDictionaries();
    CurrentPlayer().SavePostBattleCounters();
    if (!battleAgain) AudioManager::Instance().PlayMusic(SoundId::MainMusic, true);
}

void BattleResultsScreen::Update() {
    // The member points at whatever is animating now, so one check serves the result animation and
    // all entries.
    if (skippable && Utility::IsScreenPressedThisFrame()) skippable->SkipToEnd();

    // The scroll area hugs a row that fits, which centres it.
    Node& area = rewardsScroll->GetNode();
    const float rowWidth = rewardsScroll->Content().Width();
    // In a parent 800 wide, a row of 300 gets an area of 300, and a row of 1200 gets 800 and has
    // to scroll.
    area.SetSize({std::min(rowWidth, area.Parent()->Width()), area.Height()});
    if (animatingEntries && rowWidth > area.Width()) {
        // Halves the remaining distance each frame: 0, 0.5, 0.75, 0.875 and so on towards the
        // right end.
        rewardsScroll->SetHorizontalNormalizedPosition(
            std::midpoint(rewardsScroll->HorizontalNormalizedPosition(), 1.0f));
    }
}

void BattleResultsScreen::InitScreen() {
    // A tie plays the defeat theme, though it has a colour and a pattern of its own.
    AudioManager::Instance().PlayMusic(IsWin() ? SoundId::VictoryThemePart1 : SoundId::DefeatThemePart1, true);
    SetSprite(patternImage, ByResult(Battle().Result, defeatPattern, tiePattern, victoryPattern));
    SetColor(backgroundImage, ByResult(Battle().Result, defeatColor, tieColor, victoryColor));
    victoryState->InitializeWithMatchResult(Battle());
}

void BattleResultsScreen::RunServerRequests() {
    // The three branches all end in ShowResults, the first two only after a reply or a
    // confirmation.
    if (Battle().IsPVPRegularMatch()) {
        ReportArenaBattle();
    } else if (Battle().IsHeroicBattle()) {
        ReportHeroicBattle();
    } else {
        ShowResults();
    }
}

void BattleResultsScreen::ReportArenaBattle() {
    ArenaManager& arena = ArenaManager::Instance();
    // When the round is over the match is not reported. The star change stays 0 and the earlier
    // standing unset, which SetArenaRewards allows for.
    if (arena.IsRoundOverOrPendingReset()) {
        ConfirmationPopupParameters notice;
        notice.Title = Localized("UI_AfterEndOfArenaRound_Title");
        notice.Message = Localized("UI_AfterEndOfArenaRound_Message");
        notice.ConfirmButtonText = Localized("UI_Common_Ok");
        notice.ForceConfirmation = true;
        notice.OnConfirm = WhileAlive([this] { ShowResults(); });
        return UI().ActivateGUI("ConfirmationPopup", notice);
    }

    ProcessingPopup::Show();
    // Must be taken before the request, whose outcome can change the standing. GetArenaProgress
    // compares the two.
    preMatchStanding = CurrentArenaStanding();
    const auto onReported = WhileAlive([this](int change) {
        // Stored before ShowResults, since the reward entries later in the chain read it.
        starsChange = change;
        ProcessingPopup::Hide();
        ShowResults();
        FeatureManager::Instance().GetFeatures();
    });
    // The opponent of a regular PVP match must be an ArenaOpponent, or the cast throws.
    arena.RunPVPBattleFinishRequest(dynamic_cast<const ArenaOpponent&>(Battle().Opponent()),
                                    ByResult<std::string>(Battle().Result, "loss", "tie", "win"), onReported, true);
}

void BattleResultsScreen::ReportHeroicBattle() {
    ProcessingPopup::Show();
    const auto onReported = WhileAlive([this](bool dataError) {
        heroicDataError = dataError;
        ProcessingPopup::Hide();
        ShowResults();
    });
    HeroicEventsManager::Instance().SaveHeroicScoreToServer(&Battle(), onReported);
}

void BattleResultsScreen::ShowResults() {
    // The same text ends the string id and names the animation, so the titles and the animator
    // have to follow the names of the results.
    const std::string result = Engine::ToString(Battle().Result);
    SetTextForID(titleText, "UI_BattleFinishPopup_Title_" + result);
    titleAnimator->Play(result);
    // Set before the animation starts. If the callback came at once, ShowRewards would clear the
    // member, and a later assignment would bring back a finished animation.
    skippable = &*victoryState;
    victoryState->StartVictoryStateAnimations(WhileAlive([this] { ShowRewards(); }));
}

void BattleResultsScreen::ShowRewards() {
    skippable = {};
    // Ties count here as well. ShowButtons relies on this entry for every battle that was not won.
    if (!IsWin()) SetRecommendations();
    SetModeRewards();
    CheckAndAddCurrencyRewards();
    // The card entries are added first, because their result decides whether a separate suggestion
    // to optimise the deck is still needed.
    CheckAndAddPostBattleSuggestions(CheckAndAddCardRewards());

    // Entries of equal priority keep the order in which they were added.
    std::ranges::stable_sort(pendingEntries, {}, [](const auto& entry) { return entry->SortPriority(); });
    // Moving each node to the end in turn gives the row the same order as the queue.
    for (const auto& entry : pendingEntries) entry->GetNode().SetAsLastSibling();
    animatingEntries = true;
    // The player cannot scroll while the entries come in, as Update moves the row itself.
    rewardsScroll->SetDirection(ScrollView::Direction::None);
    ShowNextEntry();
}

// Plays one entry and passes itself as the callback, so the queue empties step by step. The call
// that finds it empty finishes the sequence.
void BattleResultsScreen::ShowNextEntry() {
    if (!pendingEntries.empty()) {
        BattleRewardBaseView& entry = *pendingEntries.front();
        // Removed before the animation starts, because its callback comes back here and must find
        // the next entry in front. The reference stays good, since it is to the view and not to
        // the queue.
        pendingEntries.pop_front();
        skippable = &entry;
        return entry.StartEntryAnimation(WhileAlive([this] { ShowNextEntry(); }));
    }
    skippable = {};
    animatingEntries = false;
    rewardsScroll->SetDirection(ScrollView::Direction::Horizontal);
    // Interaction is switched on before the buttons appear.
    AllRewardCellsAnimationsCompleted.Raise();
    if (IsWin()) AdvanceTutorialFrom(MainTutorialStep::BattleResultStart_13);
    ShowButtons();
}

template <class T>
Ref<T> BattleResultsScreen::AddEntry(std::string_view templateName) {
    Node& instance = Template::Find(templateName).Instantiate(&rewardsScroll->Content());
    T* entry = instance.GetComponent<T>();
    if (!entry) {
        Log::Error("[BattleResultsScreen] There is no {} component in the template {}", SimpleTypeName(typeid(T)),
                   templateName);
        return nullptr;
    }
    pendingEntries.emplace_back(entry);
    // Decided at compile time, as other entry types do not convert to the suggestion type.
    if constexpr (std::derived_from<T, BattleRewardWithActionView>) suggestions.emplace_back(entry);
    // Every entry type used here therefore needs an EnableInteraction method.
    AllRewardCellsAnimationsCompleted.Subscribe(entry, &T::EnableInteraction);
    return entry;
}

void BattleResultsScreen::SetXPProgressBox() {
    // A battle that was not won has no experience gain and so gets no experience entry.
    if (parameters->ExperienceGain.TotalExperience <= 0) return;
    AddEntry<ProgressBoxRewardView>("ExperienceEntry")->Populate(GetExperienceProgress(*parameters));
}

void BattleResultsScreen::SetRecommendations() {
    defeatAdvice = AddEntry<DefeatAdviceView>("DefeatAdviceEntry");
    defeatAdvice->Populate();
}

void BattleResultsScreen::SetModeRewards() {
    // At most one branch applies. Adventure and portal battles show progress only for a win,
    // heroic and arena battles after any result.
    if (Battle().IsAdventure() && IsWin()) {
        SetXPProgressBox();
        AdvanceTutorialFrom(MainTutorialStep::BattleOpponentDefeated_12);
    } else if (Battle().IsPortalBattle() && IsWin()) {
        SetXPProgressBox();
        SetPortalRewards();
    } else if (Battle().IsHeroicBattle()) {
        AddEntry<HeroicProgressRewardView>("HeroicProgressEntry")
            ->Populate(HeroicEventsManager::Instance().GetProgressRewardData());
    } else if (IsArenaMatch()) {
        SetArenaRewards();
    }
}

void BattleResultsScreen::SetArenaRewards() {
    // No change adds no entry. A loss of stars is shown as a negative amount with a text of its
    // own.
    if (starsChange != 0) {
        const char* description =
            starsChange > 0 ? "UI_BattleFinishPopup_BattleReward_Stars" : "UI_BattleFinishPopup_ArenaLost_Stars";
        AddEntry<CurrencyRewardView>("CurrencyEntry")
            ->Populate({RewardTypes::Stars, starsChange, 0, Localized(description)});
    }
    // Unreported, the battle has changed no standing, and an unset one would read as a promotion.
    if (!preMatchStanding) preMatchStanding = CurrentArenaStanding();
    // The standing is filled in above even without a win, but only a win shows the progress entry.
    if (IsWin()) {
        AddEntry<ArenaProgressRewardView>("ArenaProgressEntry")
            ->Populate(GetArenaProgress(*preMatchStanding, starsChange));
    }
}

void BattleResultsScreen::CheckAndAddCurrencyRewards() {
    // This order is also the order of the entries where their priorities are equal. Only coins can
    // carry a bonus.
    std::vector<CurrencyRewardViewData> currencies{
        {RewardTypes::Gems, parameters->GemsEarned, 0, Localized("UI_Currency_Gems_Plural")},
        {RewardTypes::Dust, parameters->DustEarned, 0, Localized("UI_Currency_Dust_Plural")},
        {RewardTypes::Coins, parameters->BaseCoinsEarned, parameters->BonusCoinsEarned,
         Localized("UI_Currency_Coins_Plural")}};
    std::erase_if(currencies, [](const auto& currency) { return currency.AmountEarned <= 0; });

    // An adventure battle gathers its currencies in one entry with tiles, and other battles give
    // each currency an entry of its own.
    if (!Battle().IsAdventure()) {
        for (const auto& currency : currencies) {
            const auto entry = AddEntry<CurrencyRewardView>("CurrencyEntry");
            entry->Populate(currency);
        }
    } else if (!currencies.empty()) {
        const auto entry = AddEntry<CurrencyTilesRewardView>("CurrencyTilesEntry");
        entry->Populate(currencies);
    }
}

bool BattleResultsScreen::CheckAndAddCardRewards() {
    bool offersOptimization = false;
    const auto add = [&](const CardPtr& card, bool showOptimize, int amount) {
        // The upgrade and fragment cards are null when the battle granted none.
        if (!card) return;
        const auto entry = AddEntry<BattleRewardCardView>("CardEntry");
        entry->Populate(card, showOptimize, false, amount);
        // A single card that includes the optimisation is enough to suppress the separate
        // suggestion.
        offersOptimization |= entry->IncludesDecksOptimization();
    };
    // Only reward cards from an adventure offer the optimisation. The amount matters for fragments
    // alone and is 0 for the rest.
    for (const CardPtr& card : parameters->CardRewards) add(card, Battle().IsAdventure(), 0);
    add(parameters->UpgradeCardReward, false, 0);
    add(parameters->FragmentCardReward, false, parameters->FragmentAmount);
    return offersOptimization;
}

void BattleResultsScreen::CheckAndAddPostBattleSuggestions(bool ignoreDeckOptimization) {
    // Modes that the settings do not list get no suggestions, and the cooldowns are not refreshed
    // for them either.
    if (std::ranges::count(SuggestionSettings().GameModesForSuggestions, Battle().BattleModeName()) == 0) return;
    const TutorialManager& tutorials = TutorialManager::Instance();
    Player& player = CurrentPlayer();

    // Suggestions come in stages: none during the main tutorial, then a pointer to the upgrade
    // screen, and concrete cards once the risky tutorials are finished.
    if (tutorials.AreRiskyTutorialsFinished()) {
        AddCollectionSuggestions(ignoreDeckOptimization);
    } else if (tutorials.MainTutorialCompleted()) {
        CheckAndShowGoToScreenSuggestion(SortAndFilterScreenTypes::Upgrade, player.PostBattleGoToUpgradeCounter);
    }

    // Independent of the block above, so an upgrade and a research suggestion can appear together.
    if (tutorials.IsResearchTutorialComplete()) {
        if (const auto combo = ComboManager::Instance().GetSuggestedComboAvailableForResearch()) {
            AddEntry<ResearchPostBattleSuggestionView>("ResearchSuggestion")->Populate(*combo);
        }
    } else if (tutorials.MainTutorialCompleted()) {
        CheckAndShowGoToScreenSuggestion(SortAndFilterScreenTypes::Research, player.PostBattleGoToResearchCounter);
    }
    // Comes last because the card suggestions above consult the cooldowns to skip cards.
    player.RefreshPostBattleCooldowns();
}

void BattleResultsScreen::AddCollectionSuggestions(bool ignoreDeckOptimization) {
    const auto [toUpgrade, toDestroy] = GetUpgradeFusionSuggestedCard();
    // The card to upgrade is set for a fusion too, so the fusion has to be tested first.
    if (toDestroy) {
        AddEntry<FusionPostBattleSuggestionView>("FusionSuggestion")->Populate(toUpgrade, toDestroy);
    } else if (toUpgrade) {
        AddEntry<UpgradePostBattleSuggestionView>("UpgradeSuggestion")->Populate(toUpgrade);
    }
    // Leaving here also spares the deck editor, which GetOptimizeSuggestedCard loads and
    // rearranges to find its card.
    if (ignoreDeckOptimization) return;
    if (const CardPtr card = GetOptimizeSuggestedCard()) {
        AddEntry<OptimizePostBattleSuggestionView>("OptimizeSuggestion")->Populate(card);
    }
}

void BattleResultsScreen::CheckAndShowGoToScreenSuggestion(SortAndFilterScreenTypes screenType, int showedCounter) {
    const PostBattleSettingsData& settings = SuggestionSettings();
    if (CurrentPlayer().Level < settings.GoToScreenSuggestionMinLevel) return;
    // With an amount of 3 the suggestion appears at counts 0, 1 and 2. The counter is a copy and
    // is not raised here.
    if (showedCounter >= settings.GoToScreenSuggestionBattlesAmount) return;
    AddEntry<GoToScreenPostBattleSuggestionView>("GoToScreenSuggestion")
        ->Populate(screenType, WhileAlive([this, screenType] { OnGoToScreenPressed(screenType); }));
}

void BattleResultsScreen::ShowButtons() {
    // Tested before the mode, so heroic and arena battles that were not won lead to the advice as
    // well.
    if (!IsWin()) {
        ShowAdviceButtons();
    } else if (Battle().IsHeroicBattle()) {
        SetActive(topBackButton, true);
        // Another heroic battle is offered only if the report succeeded, no daily reset is due and
        // the attempt still has health and cards.
        if (heroicDataError || HeroicEventsManager::Instance().IsHeroicDailyResetTime() || IsHeroicAttemptSpent()) {
            ShowGreenButton("Finish", [this] { OnBackButtonClicked(); });
        } else {
            ShowBattleButton("Continue");
        }
    } else if (IsArenaMatch()) {
        SetActive(topBackButton, true);
        ShowBattleButton(Localized("UI_BattleFinishPopup_Button_Battle"));
    } else {
        ShowGreenButton(Localized("UI_Common_Ok"), [this] { OnOKButtonClicked(); });
    }
}

void BattleResultsScreen::ShowGreenButton(std::string text, Action action) {
    greenButtonAction = std::move(action);
    SetText(greenButtonText, std::move(text));
    SetActive(greenButton, true);
}

void BattleResultsScreen::ShowBattleButton(std::string text) {
    SetText(battleButtonText, std::move(text));
    SetActive(battleButton, true);
}

void BattleResultsScreen::ShowAdviceButtons() {
    // The text is looked up at once, but the action keeps the screen name as a bare pointer until
    // the click. The names must therefore be constants, as the GUIName members are.
    const auto leadTo = [this](std::string_view stringId, const char* screenName) {
        ShowGreenButton(Localized(stringId), [this, screenName] {
            OnCallToActionClicked();
            ExitAndGoToScreen({screenName});
        });
    };
    switch (defeatAdvice->AdviceTypeShowed()) {
        case PopupTypes::GoResearch:
            leadTo("UI_BattleFinishPopup_Button_Lab", ResearchScreenParameters::GUIName);
            break;
        case PopupTypes::GoEditDeck:
            leadTo("UI_BattleFinishPopup_Button_Deck", PelkEditDeckScreenParameters::GUIName);
            break;
        case PopupTypes::GoRecycle:
            leadTo("UI_BattleFinishPopup_Button_Upgrade", UpgradeRecycleScreenParameters::GUIName);
            break;
        // Covers the shop advice and any other value.
        default:
            ShowGreenButton(Localized("UI_BattleFinishPopup_Button_Shop"), [this] {
                OnCallToActionClicked();
                ExitAndGoToShop();
            });
    }
    SetActive(blueButton, true);
}

void BattleResultsScreen::SetButtonsInteractable(bool interactable) {
    // All four are set, whether or not they are visible.
    for (const auto& button : {topBackButton, battleButton, blueButton, greenButton}) {
        button->SetInteractable(interactable);
    }
}

void BattleResultsScreen::OnOKButtonClicked() {
    OnCallToActionClicked();
    // New progress leads to the world map and passes on whether the experience target was reached.
    // Everything else leaves as the back button does.
    if (Battle().IsAdventure() && WasNewProgressMade()) return ExitAndGoToScreen(WorldMap(parameters->XPTargetReached));
    OnBackButtonClicked();
}

void BattleResultsScreen::OnBackButtonClicked() {
    // Includes PVP test battles, which return to the arena too.
    if (Battle().IsPVP()) {
        ExitAndGoToScreen({ArenaScreenParameters::GUIName});
    } else if (Battle().IsGoblinBattle()) {
        ExitAndGoToScreen(WorldMap());
    } else if (Battle().IsPortalBattle()) {
        PortalScreenParameters portal;
        portal.XPTargetReached = parameters->XPTargetReached;
        portal.TierRewardEarned = parameters->CompletedLTETier;
        ExitAndGoToScreen({PortalScreenParameters::GUIName, portal});
    } else if (Battle().IsHeroicBattle()) {
        ExitAndGoToScreen({HeroicScreenName});
    } else {
        // Adventure battles end up here, where an unfinished tutorial can still change the
        // destination.
        ExitAndGoToPostAdventureBattleScreen();
    }
}

Task<> BattleResultsScreen::OnBattleButtonClicked() {
    OnCallToActionClicked();
    if (Battle().IsHeroicBattle()) {
        co_await ContinueHeroicTrial();
    } else if (Battle().IsPVP()) {
        ExitAndGoToScreen({ArenaScreenParameters::GUIName, BattleAgain()});
    }
}

Task<> BattleResultsScreen::ContinueHeroicTrial() {
    HeroicEventsManager& heroic = HeroicEventsManager::Instance();
    ProcessingPopup::Show();
    // The checks below read the refreshed state, so they must wait for this call.
    co_await heroic.RefreshHeroicData();
    ProcessingPopup::Hide();
    co_await ConnectivityManager::Instance().CanContactServer();

    // Comes first, since health and progress no longer matter once the event is inactive.
    if (!heroic.HeroicActive) {
        ExitAndGoToScreen(WorldMap());
        heroic.CheckHeroicPrizes();
        ShowSmallPopup(Localized("ServerConnectionError"));
    } else if (IsHeroicAttemptSpent()) {
        // Recorded on the player before the trial screen opens.
        CurrentPlayer().HeroicTrialFailed = true;
        ExitAndGoToScreen({HeroicScreenName});
    } else if (heroic.IsHeroicDailyResetTime() ||
               heroic.HeroicAttemptProgress() > HeroicEventsManager::BattlesPerAttempt) {
        ExitAndGoToScreen({HeroicScreenName});
    } else {
        // Set before the next battle starts, because OnExit would otherwise switch to the main
        // music.
        battleAgain = true;
        HeroicMode::StartNextBattle();
    }
}

void BattleResultsScreen::OnGoToScreenPressed(SortAndFilterScreenTypes screenType) {
    // Handed to the next screen as the place to return to. It is built here because leaving
    // unloads the battle it reads from.
    const GoToScreenParameter wayBack = WasNewProgressMade() ? WorldMap(parameters->XPTargetReached) : BossSelection();
    // Any type other than Upgrade opens the research screen.
    if (screenType == SortAndFilterScreenTypes::Upgrade) {
        UpgradeRecycleScreenParameters upgrade;
        upgrade.GoToScreenParameter = wayBack;
        ExitAndGoToScreen({UpgradeRecycleScreenParameters::GUIName, upgrade});
    } else {
        ResearchScreenParameters research;
        research.GoToScreenParameter = wayBack;
        ExitAndGoToScreen({ResearchScreenParameters::GUIName, research});
    }
}

GoToScreenParameter BattleResultsScreen::WorldMap(bool xpTargetReached) const {
    PelkAdventureWorldsScreenParameters map;
    map.XPTargetReached = xpTargetReached;
    map.ProgressId = Battle().ProgressId;
    return {PelkAdventureWorldsScreenParameters::GUIName, map};
}

GoToScreenParameter BattleResultsScreen::BossSelection() const {
    PelkSelectOpponentScreenParameters selection;
    selection.BattleResult = Battle().Result;
    selection.RewardMastery = AsInt(Member(Battle().RewardDict, Constants::RewardMastery));
    selection.XPTargetReached = parameters->XPTargetReached;
    selection.ProgressId = Battle().ProgressId;
    // Tells the selection screen that it follows a battle, whose result, mastery reward and
    // progress are passed along.
    selection.IsOpeningAfterBattle = true;
    return {PelkSelectOpponentScreenParameters::GUIName, selection};
}

bool BattleResultsScreen::WasNewProgressMade() const {
    return PelkAdventureManager::Instance().WasNewProgressMade(Battle().ProgressId.WorldKey);
}

void BattleResultsScreen::ExitAndGoToScreen(GoToScreenParameter screen, FlowModeEnter enterMode) {
    // Comes first so that a second click cannot start another exit.
    SetButtonsInteractable(false);
    // The target and its parameters arrive by value, so they outlast the battle that they were
    // built from.
    UnloadBattle();
    Deactivate();
    UI().ActivateGUI(std::move(screen.ScreenGUIName), std::move(screen.Parameters), enterMode);
}

void BattleResultsScreen::ExitAndGoToPostAdventureBattleScreen() {
    if (TutorialManager::Instance().MainTutorialCompleted()) return ExitAndGoToBossSelectScreen();

    // Moves on only if the tutorial stands at the end of the battle result. The feature value then
    // picks the screen for players still in the main tutorial.
    AdvanceTutorialFrom(MainTutorialStep::BattleResultEnd_14);
    const std::string value = FeatureManager::Instance()
                                  .GetFeatureValueForFeature<std::string>(FeatureNames::FtueStepPostBattle)
                                  .value_or("");
    const auto step = ParseEnum<FTUEPostBattleScreen>(value);
    if (!step) Log::Error("Invalid PostBattleStep: {}", value);

    // An empty optional equals neither value, so a missing or unknown setting is logged above and
    // ends in the main menu.
    if (step == FTUEPostBattleScreen::BossSelect) {
        ExitAndGoToBossSelectScreen();
    } else if (step == FTUEPostBattleScreen::AdventureMap) {
        ExitAndGoToScreen(WorldMap());
    } else {
        ExitAndGoToScreen({"MainMenuScreen"}, FlowModeEnter::CLOSE_OTHERS);
    }
}

void BattleResultsScreen::ExitAndGoToShop() {
    SetButtonsInteractable(false);
    TileShopScreenParameters shop;
    shop.OpenedFromGUI = Parameters::GUIName;
    // Unlike in ExitAndGoToScreen, the battle is unloaded in the callback and not before the call,
    // so this screen stays up until the callback runs.
    UI().ActivateGUIWithInternet("TileShopScreen", false, shop, FlowModeEnter::NORMAL, true, WhileAlive([this] {
                                     UnloadBattle();
                                     Deactivate();
                                 }));
}

}  // namespace Halvery::Vantrel
