/*
 * Shows the bosses of one location, lets the player choose one and starts the battle for energy.
 * Initialization loads the opponents, selects one, draws the views and then starts the coroutine
 * that presents the last battle's outcome. After a win the progress already contains the new star,
 * so the views are first drawn as they were before it, and the animation brings them up to date.
 * Input stays blocked meanwhile, because the steps rely on the selected boss not changing.
 * progressId.BossKey and selectedOpponentIndex must name the same boss, which SelectOpponent
 * ensures.
 */
#include "adventure/battle/adventure_mode.hpp"
#include "adventure/screens/opponent_info_popup_parameters.hpp"
#include "adventure/screens/pelk_adventure_worlds_screen_parameters.hpp"
#include "adventure/screens/post_victory_suggestion.hpp"
#include "adventure/screens/world_map_to_location_transition.hpp"
#include "adventure/views/boss_views.hpp"
#include "adventure/views/location_parts.hpp"
#include "adventure/views/prize_pool_view.hpp"
#include "app/asset_utility.hpp"
#include "app/audio/sound_id.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/scene/battle_entry.hpp"
#include "engine/scene/binder.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/utility/utility.hpp"
#include "home/achievements/achievement_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/screens/buy_energy_popup_parameters.hpp"
#include "shop/screens/energy_recharge_popup_parameters.hpp"

namespace Halvery::Zelvora::Views {

namespace {

PelkAdventureManager& Progress() {
    return PelkAdventureManager::Instance();
}

/// Counted from 0 across all the maps of its world.
int LocationNumberOf(const PelkAdventureProgressIdentifier& place) {
    // Adds the position within the map to the sizes of all earlier maps. With maps of 4 and 3
    // locations, the second location of map 1 has index 1 and gets number 1 + 4 = 5. The place
    // must name an existing world, map and location.
    const std::vector<PelkAdventureMapData>& maps = Progress().GetWorldData(place.WorldKey)->MapsData;
    const std::vector<std::string>& locations = maps[place.MapIndex].Locations;
    auto number = std::ranges::find(locations, place.LocationKey) - locations.begin();
    for (const PelkAdventureMapData& earlier : maps | std::views::take(place.MapIndex)) {
        number += std::ssize(earlier.Locations);
    }
    return static_cast<int>(number);
}

}  // namespace

/// The screen of one location: its bosses, the selected one's prizes and the way into battle. After a win it awards
/// the star and opens the next boss.
class PelkSelectOpponentScreen : public Screen {
    using Parameters = PelkSelectOpponentScreenParameters;
    using Boss = std::shared_ptr<AdventureOpponent>;

    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind.All("boss", portraitViews);
        bind("prizePool", prizePool);
        bind("progress", locationProgress);
        bind.Self(playerStats);
        bind("scenery", backgroundAnimator);
        bind("bossImage", bossImage);
        bind("bossTitle", bossTitleText);
        bind("prizePoolTitle", prizePoolTitleText);
        bind("cost", battleCostText);
        bind("deckPanel", deckPanel);
        bind("inputBlocker", inputBlocker);
        bind.Attribute("delayBeforeShowingPopups", delayBeforeShowingPopups);
        bind.Attribute("delayBeforeOpponentUnlock", delayBeforeOpponentUnlock);
        bind.OnClick("battle", &PelkSelectOpponentScreen::BeginBattleBoss);
        bind.OnClick("opponentInfo", [this] { ShowBossInfo(SelectedBoss()); });
    }

    void OnTamberUIInit() override {
        const auto given = GetParameters<Parameters>();
        // Everything below relies on an existing map, so a missing one leads back to the world map
        // before any state is set.
        if (!given || !Progress().FindMapData(given->ProgressId.WorldKey, given->ProgressId.MapIndex)) {
            Log::Error("{} was opened without a location", GetGUIName());
            Deactivate();
            return UI().ActivateGUI(PelkAdventureWorldsScreenParameters::GUIName);
        }
        parameters = *given;
        // A working copy that follows the selected boss, while parameters.ProgressId stays as it
        // was given.
        progressId = parameters.ProgressId;
        locationData = &Progress().GetLocationData(progressId.LocationKey);
        const SettingsData& settings = GameSettings();
        deckPanel->SetActive(settings.IsHiddenFeatureEnabled(Constants::DeckSelectAndNamingFeature));

        LoadOpponents();
        // PreselectedIndex needs the loaded list and the given boss key, and SelectOpponent then
        // overwrites that key.
        SelectOpponent(PreselectedIndex());
        const bool gainedMastery = parameters.BattleResult == ResultTags::Won && parameters.RewardMastery > 0;
        RefreshOpponentInfo(gainedMastery);
        RefreshPrizePool(gainedMastery);
        // The win has already unlocked the next boss in the data. It is drawn as locked until its
        // lock is animated.
        RefreshPortraitViews(gainedMastery ? BossToUnlock() : std::nullopt);
        // The negative offset leaves the new stars out of the display.
        // PlayMasteryUnlockedAnimation populates it again without the offset once the star has
        // landed.
        locationProgress->Populate(*locationData, progressId, -parameters.RewardMastery);

        TutorialManager& tutorials = TutorialManager::Instance();
        // Remembered before the tutorial is completed below, so that this first visit brings
        // neither a suggestion nor the energy refill.
        const bool tutorialWasCompleted = tutorials.MainTutorialCompleted();
        if (tutorialWasCompleted) {
            showPopupAction = ChoosePostVictorySuggestion(parameters);
        } else {
            tutorials.CompleteMainTutorial();
            // Nothing else may save before the game is closed, and the tutorial would then start over.
            PlayerDataManager::Instance().SaveGame();
        }
        PresentBattleOutcome(gainedMastery, tutorialWasCompleted && parameters.XPTargetReached);

        AchievementManager::Instance().CheckBattleAchievements(parameters.IsOpeningAfterBattle);
        playerStats->Populate(BuyEnergyContext());
    }

    void OnEnter() override {
        backgroundAnimator->Play(locationData->BackgroundAnimation);
        // The first entry follows the initialization, which has just drawn everything. Refreshing
        // here would unlock the next boss and show the newest star before their animations. Later
        // entries do need the refresh.
        if (!std::exchange(firstEntryCompleted, true)) return;
        RefreshPortraitViews();
        RefreshPrizePool();
    }

    void OnExit() override {
        // Drops a suggestion that is still waiting for its delay, so that it does not open over
        // another screen.
        showPopupAction = {};
        Screen::OnExit();
    }

    void OnUIDestroy() override { prizePool->ReturnPooledViews(); }

    void OnBackButtonPressed() override {
        // The back button is refused through this flag while the outcome is being presented, in
        // addition to the node that blocks input.
        if (!allowTouchInput) return;
        PelkAdventureWorldsScreenParameters map;
        map.ProgressId = progressId;
        TransitionParameters transition;
        transition.TransitionGUIName = Progress().GetWorldData(progressId.WorldKey)->TransitionTemplate;
        transition.NextGUIName = PelkAdventureWorldsScreenParameters::GUIName;
        transition.NextGUIForceInit = true;
        transition.NextGUIParameters = map;
        transition.NextGUIFlowModeEnter = FlowModeEnter::DISABLE_OTHERS;
        transition.DeactivateGUIName = GetGUIName();
        WorldMapToLocationTransition::StartTransition(transition);
    }

    // Loads as many bosses as there are portraits and hides the portraits left over. With 5
    // portraits and 3 opponents the last two are hidden; with 6 opponents the sixth is logged and
    // left out. List and portraits therefore share their indices.
    void LoadOpponents() {
        const std::vector<std::string>& keys = locationData->Opponents;
        if (keys.size() > portraitViews.size()) {
            Log::Error("PelkSelectOpponentScreen Error - Not enough views to display {}'s {} opponents.",
                       locationData->Name, keys.size());
        }
        opponentList.clear();
        for (int index = 0; index < std::ssize(portraitViews); ++index) {
            portraitViews[index]->SetActive(index < std::ssize(keys));
            if (index >= std::ssize(keys)) continue;
            // The reference is valid only until the next emplace_back, which is why the click
            // handler captures the index instead.
            const Boss& boss = opponentList.emplace_back(Progress().GetOpponentData(keys[index]));
            boss->SetMastery(
                PelkAdventureManager::GetBossMastery(Progress().GetLocationProgress(progressId), keys[index]));
            boss->SetLocationData(LocationNumberOf(progressId), index, progressId.WorldKey);
            portraitViews[index]->Populate(*boss, [this, index] { OnPortraitClicked(index); });
        }
    }

    // The boss named in the parameters comes first, then the one selected last at this location,
    // then the first. The stored index is checked because it may not fit the present list.
    int PreselectedIndex() const {
        const auto named = std::ranges::find(opponentList, progressId.BossKey, &AdventureOpponent::OpponentKey);
        if (named != opponentList.end()) return static_cast<int>(named - opponentList.begin());
        const auto* record = Progress().GetLocationProgress(progressId);
        const int last = record ? record->LastBossSelected : 0;
        return last >= 0 && last < std::ssize(opponentList) ? last : 0;
    }

    // Throws if the list is empty, so a location needs at least one opponent.
    const Boss& SelectedBoss() const { return opponentList.at(selectedOpponentIndex); }
    // A boss opens once the one before it has a star. With masteries 2, 0, 0 the first two are
    // open and the third is locked. The first boss has none before it and is never locked.
    bool IsLocked(int index) const { return index > 0 && opponentList[index - 1]->Mastery() == 0; }
    std::string BuyEnergyContext() const { return "Adventure Location " + parameters.ProgressId.ToString(); }

    // The index is set first because SelectedBoss reads it. The choice is saved, so that
    // PreselectedIndex finds it on the next visit.
    void SelectOpponent(int index) {
        selectedOpponentIndex = index;
        progressId.BossKey = SelectedBoss()->OpponentKey;
        Progress().SaveSelectedBoss(progressId, index);
    }

    void SelectAndShowOpponent(int index) {
        SelectOpponent(index);
        RefreshPortraitViews();
        RefreshOpponentInfo();
        RefreshPrizePool();
    }

    void OnPortraitClicked(int index) {
        if (IsLocked(index)) {
            PlaySound(SoundId::Error);
            ShowSmallPopup(Localized("Defeat_Previous_Boss"));
        } else {
            PlaySound(SoundId::ButtonClick);
            SelectAndShowOpponent(index);
        }
    }

    // An empty forceLockedIndex equals no index, so by default just the real locks are shown.
    void RefreshPortraitViews(std::optional<int> forceLockedIndex = {}) {
        prizePool->ReleaseTooltip();
        for (int index = 0; index < std::ssize(opponentList); ++index) {
            portraitViews[index]->SetSelected(index == selectedOpponentIndex);
            portraitViews[index]->SetLocked(IsLocked(index) || index == forceLockedIndex);
        }
    }

    void RefreshOpponentInfo(bool mustPlayUnlockAnimation = false) {
        const AdventureOpponent& boss = *SelectedBoss();
        SetTextForID(bossTitleText, GetStringID("BossTitle"), {{"boss", boss.Name}});
        SetTextForID(prizePoolTitleText, GetStringID("BossPrizePoolTitle"), {{"boss", boss.Name}});
        SetText(battleCostText, boss.GetEnergyCost());
        portraitViews[selectedOpponentIndex]->BossMasteryProgress().Populate(boss, mustPlayUnlockAnimation);
        // One image serves all bosses, so its position is reset before the next portrait is set.
        bossImage->GetNode().SetLocalPosition({});
        AssetUtility::SetPortraitImage(bossImage, boss, true, true);
    }

    // Reads the mastery again under progressId, whose boss key must already be that of the
    // selected boss. holdsNewestStar is passed on when the star is still to be animated.
    void RefreshPrizePool(bool holdsNewestStar = false) {
        SelectedBoss()->SetMastery(Progress().GetBossMastery(progressId));
        prizePool->Populate(*SelectedBoss(), holdsNewestStar);
    }

    void ToggleInput(bool allow) {
        allowTouchInput = allow;
        inputBlocker->SetActive(!allow);
    }

    /// The next boss, after the first win over the selected one.
    std::optional<int> BossToUnlock() const {
        // A mastery of exactly 1 means that the star just won was the first. Beating boss 0 for
        // the first time gives 1; a second star on it gives mastery 2 and nothing to unlock, and
        // neither does the last boss.
        const int next = selectedOpponentIndex + 1;
        const bool isFirstWin = SelectedBoss()->Mastery() == 1;
        return isFirstWin && next < std::ssize(opponentList) ? std::optional(next) : std::nullopt;
    }

    // Plays the energy refill, the star and the suggestion one after another, each only if it
    // applies. Input is blocked from the start if a star was won and released at the very end.
    Task<> PresentBattleOutcome(bool gainedMastery, bool refilledEnergy) {
        ToggleInput(!gainedMastery);
        if (refilledEnergy) co_await ShowEnergyRefillPopup();
        if (gainedMastery) co_await PlayMasteryUnlockedAnimation();
        co_await Delay(delayBeforeShowingPopups);
        // OnExit may have emptied the action during the delay. It is taken out before the call, so
        // it runs at most once.
        if (showPopupAction) std::exchange(showPopupAction, {})();
        if (gainedMastery) ToggleInput(true);
    }

    Task<> ShowEnergyRefillPopup() {
        co_await Delay(delayBeforeShowingPopups);
        playerStats->PlayEnergyRechargeAnimation();
        EnergyRechargePopupParameters popup;
        // The callback has to be in the parameters before the popup is activated with them.
        // Capturing by reference works because this coroutine stays suspended until the wait ends.
        co_await Until([&](Action closed) {
            popup.OnPopupClosedCallback = std::move(closed);
            UI().ActivateGUI("EnergyRechargePopup", popup);
        });
    }

    Task<> PlayMasteryUnlockedAnimation() {
        // The star starts from where the layout puts its card, which is known from the next frame on.
        co_await NextFrame();
        const Ref<PelkAdventureOpponentPortraitView> portrait = portraitViews[selectedOpponentIndex];
        co_await Until([&](Action landed) { prizePool->FlyNewestStar(portrait->StarFlyEndReference(), landed); });
        // The count rises only now that the star has landed.
        locationProgress->Populate(*locationData, progressId);
        co_await Until([&](Action pulsed) { portrait->BossMasteryProgress().PlayProgressAnimation(pulsed); });
        if (prizePool->NewestStarOpensCard()) PlaySound(SoundId::ButtonClick);

        // Either the next boss is unlocked and selected, or, with none to unlock, the map's
        // rewards are checked. SelectAndShowOpponent redraws the portraits without the forced
        // lock.
        if (const std::optional<int> next = BossToUnlock()) {
            co_await Delay(delayBeforeOpponentUnlock);
            co_await portraitViews[*next]->AnimateLock([this, next] { SelectAndShowOpponent(*next); });
        } else {
            Progress().AwardAndPresentMapRewards(progressId.WorldKey, progressId.MapIndex);
        }
    }

    /// Starts something that calls back, and waits for the call. Unwinds when the screen is destroyed first.
    Task<> Until(std::function<void(Action)> start) {
        // Shared with the callback, which may come after the wait has ended.
        const auto called = std::make_shared<bool>(false);
        start([called] { *called = true; });
        // Watches the screen through its own reference, because this may no longer be used once
        // the screen is destroyed.
        co_await WaitUntil([called, self = Ref<Component>(this)] { return *called || !self; });
        // The exception also ends the coroutines waiting on this one, so none of them goes on
        // using a destroyed screen.
        if (!*called) throw Cancelled();
    }

    static bool IsBossTimeEnergyLocked(const AdventureOpponent& opponent) {
        return CurrentPlayer().CurrentEnergy < opponent.GetEnergyCost();
    }

    static void DeductBossCost(const AdventureOpponent& opponent) {
        CurrentPlayer().DeductEnergy(opponent.GetEnergyCost());
    }

    // Opens the energy purchase if the player has less than the boss costs. Having exactly the
    // cost is enough to fight.
    void BeginBattleBoss() {
        const Boss boss = SelectedBoss();
        if (IsBossTimeEnergyLocked(*boss)) {
            ShowBuyEnergyPopup(boss);
        } else {
            SwitchToBattle(boss);
        }
        PlaySound(SoundId::ButtonClick);
    }

    void ShowBuyEnergyPopup(const Boss& boss) {
        BuyEnergyPopupParameters popup;
        popup.Message = fmt::format("Full energy in {}.",
                                    Utility::SecondsToString(CurrentPlayer().GetTimeToFullEnergyRecharge(), false));
        popup.Source = BuyEnergyContext();
        // A successful purchase leads straight into the battle with the boss chosen before, unless
        // the screen is gone by then.
        popup.BuyEnergySucceeded = WhileAlive([this, boss] {
            UI().DeactivateGUI("BuyEnergyPopup");
            SwitchToBattle(boss);
        });
        UI().ActivateGUI("BuyEnergyPopup", popup);
    }

    // The cost is deducted and the place recorded before saving, and the save comes before the
    // scene changes, so both survive if the game is closed during the battle. The world map uses
    // the recorded place as its starting point.
    void SwitchToBattle(const Boss& boss) {
        DeductBossCost(*boss);
        Player& player = CurrentPlayer();
        player.LastPlayedWorld = progressId.WorldKey;
        player.LastPlayedMap = progressId.MapIndex;
        PlayerDataManager::Instance().SaveGame();
        LoadBattleScene(std::make_shared<BattleManager>(std::make_shared<AdventureMode>(boss), progressId));
    }

    std::vector<Ref<PelkAdventureOpponentPortraitView>> portraitViews;
    Ref<PrizePoolView> prizePool;
    Ref<LocationProgressInfo> locationProgress;
    Ref<PlayerStatsView> playerStats;
    Ref<Animator> backgroundAnimator;
    Ref<Image> bossImage;
    Ref<Label> bossTitleText, prizePoolTitleText, battleCostText;
    Ref<Node> deckPanel, inputBlocker;
    // Starting values for the two delays that Bind connects to attributes.
    Seconds delayBeforeShowingPopups{1};
    Seconds delayBeforeOpponentUnlock{0.5};

    Parameters parameters;
    PelkAdventureProgressIdentifier progressId;
    const PelkAdventureLocationData* locationData = nullptr;
    std::vector<Boss> opponentList;
    int selectedOpponentIndex = 0;
    Action showPopupAction;
    bool allowTouchInput = true;
    bool firstEntryCompleted = false;
};

REGISTER_COMPONENT(PelkSelectOpponentScreen);

}  // namespace Halvery::Zelvora::Views
