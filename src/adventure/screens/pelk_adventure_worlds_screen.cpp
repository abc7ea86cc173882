/*
 * Runs the world map: it shows one world at a time, lets the player page through its maps and
 * presents what the last win unlocked. progressId remembers the world and map in view, while
 * currentWorldData tells whether a world is loaded at all. An entry refreshes the goblin first and
 * then loads the map, either directly or through the unlock sequence. Those two paths are
 * coroutines that wait for dialogues, reveals and prizes in turn, because these would otherwise
 * compete for the same popups.
 */
#include "adventure/pelk_adventure_manager.hpp"
#include "adventure/pelk_goblin_manager.hpp"
#include "adventure/screens/dialogue_scene_popup.hpp"
#include "adventure/screens/goblin_popup_parameters.hpp"
#include "adventure/screens/pelk_adventure_worlds_screen_parameters.hpp"
#include "adventure/screens/prize_popup_parameters.hpp"
#include "adventure/views/map_controls.hpp"
#include "adventure/views/map_views.hpp"
#include "app/asset_utility.hpp"
#include "app/audio/sound_id.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "app/widgets/countdown_timers.hpp"
#include "engine/core/text.hpp"
#include "engine/scene/binder.hpp"
#include "events/portal_manager.hpp"
#include "events/screens/portal_screen_parameters.hpp"
#include "events/views/portals_button.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "home/achievements/achievement_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "player/views/energy_counter_view.hpp"

namespace Halvery::Zelvora::Views {

namespace {

PelkAdventureManager& Progress() {
    return PelkAdventureManager::Instance();
}

// Takes the key by value because a reference could dangle once the coroutine is suspended.
// DialogueScenePopup runs the callback on exit even if it found no scene, so the wait ends in that
// case too.
Task<> PlayMapDialogueIfExists(std::string worldKey, int mapIndex, CutsceneType type) {
    if (!Progress().MapDialogueExists(worldKey, mapIndex, type, true)) co_return;
    // Shared with the callback, which the popup may still hold after this coroutine is gone.
    const auto completed = std::make_shared<bool>(false);
    DialogueScenePopup::DisplayMapDialogue(worldKey, mapIndex, type, [completed] { *completed = true; });
    co_await WaitUntil([completed] { return *completed; });
}

// Clears the world's marks before the rewards are presented, so that a later entry does not play
// the same sequence again.
void CleanupUnlocksAndCheckAwards(const std::string& worldKey, int mapIndex) {
    Progress().ClearWorldJustCompleted(worldKey);
    Progress().ClearLocationUnlocked(worldKey);
    Progress().AwardAndPresentMapRewards(worldKey, mapIndex);
}

}  // namespace

/// The world map. It shows one map of one world, and is where the progress of the last win is revealed.
class PelkAdventureWorldsScreen : public Screen {
public:
    static constexpr const char* EVENTS_WORLD_KEY = "EVENTS-WORLD-KEY";
    static constexpr const char* BuyEnergyContext = "AdventureWorldsScreen";

private:
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("energy", energyCounter);
        bind("dialogues", dialoguesToggle);
        bind("goblin", goblinButton);
        // One name serves two references: the timer that counts down and the label whose text can
        // be replaced by a message.
        bind("goblinTimer", goblinTimer);
        bind("goblinTimer", goblinTimerText);
        bind("worlds", worldToggles);
        bind("events", eventsButton);
        bind("mapName", titleText);
        bind("mapContainer", mapContainer);
        bind("pager", pager);
        bind("prize", cardRewardButton);
        bind.Attribute("tutorialArrowTemplate", tutorialArrowTemplate);
        bind.Attribute("mapToggleTemplate", mapToggleTemplate);
        bind.OnClick("goblin", &PelkAdventureWorldsScreen::ShowGoblinPopup);
    }

    void OnAwake() override {
        eventsButton->GetButton()->OnClick.Subscribe(this, &PelkAdventureWorldsScreen::TryLoadEventsWorld);
    }

    void OnTamberUIInit() override {
        worldToggles->InitializeAndSortToggles(
            Progress().AdventureWorldsData(), std::bind_front(&PelkAdventureWorldsScreen::TryLoadWorld, this),
            WhileAlive([this](const std::string& worldKey) { ShowAdventureUnlockTutorial(worldKey); }));
        eventsButton->Init();
        // StartingPlace is asked only while no place is known, so a world already in view is kept.
        if (progressId.IsEmpty()) progressId = StartingPlace();
        energyCounter->Initialize(BuyEnergyContext);
        AchievementManager::Instance().CheckBattleAchievements(false);
    }

    // Parameters come first. Without them it is the map played last, provided its world is valid,
    // and otherwise the player's initial world.
    PelkAdventureProgressIdentifier StartingPlace() const {
        const auto parameters = GetParameters<PelkAdventureWorldsScreenParameters>();
        if (parameters) return parameters->ProgressId;
        const Player& player = CurrentPlayer();
        if (Progress().IsValidWorld(player.LastPlayedWorld)) return {player.LastPlayedWorld, player.LastPlayedMap};
        return {player.InitialWorld};
    }

    void OnEnter() override {
        // Must come before the map is loaded, because AddLocation compares each place with the
        // goblin's and reads the goblin field.
        RefreshGoblinButton();
        // Forces a rebuild. TryLoadWorld does nothing for the world already shown, but progress
        // may have changed since the last entry.
        currentWorldData = nullptr;
        worldToggles->HighlightWorldToggle(progressId.WorldKey);
        if (Progress().WasNewLocationUnlocked(progressId.WorldKey)) {
            PlayUnlockLocationSequence();
        } else {
            LoadCurrentMap();
        }
    }

    void OnBackButtonPressed() override {
        // The message belongs to this map and must not stay over the home screen.
        if (std::exchange(showsUnlockTutorial, false) && TutorialScreen::TryGetScreen()) TutorialScreen::Hide();
        Deactivate();
        UI().ActivateGUI("MainMenuScreen");
    }

    void ShowAdventureUnlockTutorial(const std::string& worldKey) {
        showsUnlockTutorial = true;
        TutorialScreen::Show(TutorialMessage{
            .DialogueID = "AdventureTutorial_1",
            .Replacements = {{"ipname", Localized(worldKey)}},
            .HorizontalPosition = HorizontalPosition::Right,
            .ArrowPosition = Vec3(0),
            .ContinueCallback =
                [forget = WhileAlive([this] { showsUnlockTutorial = false; })] {
                    forget();
                    TutorialScreen::Hide();
                },
            .CharacterVerticalPosition = CharacterVerticalPosition::Up,
        });
        PlaySound(SoundId::PoofAppear);
    }

    // Stores the current goblin for the rest of this visit and shows the button only if there is
    // one.
    void RefreshGoblinButton() {
        PelkGoblinManager& goblins = PelkGoblinManager::Instance();
        goblin = goblins.CheckGoblin() ? goblins.GetCurrentGoblinData() : nullptr;
        goblinButton->SetActive(goblin != nullptr);
        if (!goblin) return;

        const DateTime leaves = goblins.NextGoblinTime();
        // Close to the end a text replaces the countdown. If the limit were 10 minutes, a goblin
        // leaving in 8 would get the text at once, and one leaving in 30 would get a countdown
        // that changes to the text later.
        if (TimeManager::Instance().GetTimeIntervalSinceNow(leaves) <= goblins.ExpireSoonTime()) {
            return StopCounterAndShowExpiringSoonText();
        }
        goblinTimer->Populate(leaves);
        goblinTimer->AddTimedCallback(goblins.ExpireSoonTime(), [this] { StopCounterAndShowExpiringSoonText(); });
    }

    void StopCounterAndShowExpiringSoonText() {
        // The timer stops first so that a running countdown cannot replace the message.
        goblinTimer->StopTimer();
        SetTextForID(goblinTimerText, "Goblin_ExpiringSoon");
    }

    Task<> LoadCurrentMap() {
        TryLoadWorld(progressId.WorldKey, progressId.MapIndex);
        // A copy, because progressId can change during the wait, and the cleanup must apply to the
        // map whose outro was played.
        const PelkAdventureProgressIdentifier shown = progressId;
        if (Progress().WasWorldJustCompleted(shown.WorldKey)) {
            co_await PlayMapDialogueIfExists(shown.WorldKey, shown.MapIndex, CutsceneType::Outro);
        }
        CleanupUnlocksAndCheckAwards(shown.WorldKey, shown.MapIndex);
    }

    // Presents a newly unlocked location. If it lies on another map, say map 1 after a win on map
    // 0, the order is: outro of 0, load 1, wait for the reveal, intro of 1, wait for any prize,
    // then settle the rewards of 0. If it lies on the same map, loading that map already shows the
    // reveal and only the last two steps remain.
    Task<> PlayUnlockLocationSequence() {
        const std::string worldKey = progressId.WorldKey;
        // Has to be read before TryLoadWorld, since loading a map can reveal a location and
        // thereby clear the unlock marks.
        const int unlockedMap = Progress().GetNewMapUnlockedIndex(worldKey);
        TryLoadWorld(worldKey, progressId.MapIndex);
        // Read after loading, because an index that the world does not have is replaced by 0
        // there.
        const int playedMap = progressId.MapIndex;

        if (unlockedMap != playedMap && Progress().FindMapData(worldKey, unlockedMap)) {
            co_await PlayMapDialogueIfExists(worldKey, playedMap, CutsceneType::Outro);
            LoadMap(unlockedMap);
            // The reveal begins with a dialogue of its own, and there is only one dialogue popup.
            co_await WaitWhile([this] { return Shows() && revealedLocation && revealedLocation->IsRevealing(); });
            co_await PlayMapDialogueIfExists(worldKey, unlockedMap, CutsceneType::Intro);
        }
        // A second prize would take the first one's popup.
        co_await WaitWhile([] { return UI().IsActive(AdventureMapPrizePopupParameters::GUIName); });
        // Uses the played map and not progressId, which may point to the unlocked map by now.
        CleanupUnlocksAndCheckAwards(worldKey, playedMap);
    }

    // False once the screen is left or the events have replaced the world, so that the unlock
    // sequence does not keep waiting for a reveal nobody sees.
    bool Shows() const { return IsActiveAndEnabled() && currentWorldData; }

    // Returns true if another world or the events were opened, and false if the world is already
    // in view or was refused.
    bool TryLoadWorld(const std::string& worldKey, int mapIndex) {
        if (currentWorldData && currentWorldData->WorldKey == worldKey) return false;
        return worldKey == EVENTS_WORLD_KEY ? TryLoadEventsWorld() : TryLoadNormalWorld(worldKey, mapIndex);
    }

    bool TryLoadNormalWorld(const std::string& worldKey, int mapIndex) {
        // Checked before anything is cleared, so a refused world leaves the current map untouched.
        if (const int level = CurrentPlayer().WorldUnlockLevel(worldKey); CurrentPlayer().Level < level) {
            ShowSmallPopup(Localized("LevelLocking_Adventure",
                                     {{"level", std::to_string(level)}, {"ipname", Localized(worldKey)}}));
            return false;
        }
        const PelkAdventureWorldData* world = Progress().GetWorldData(worldKey);
        if (!world) return false;

        // From here on the old map is gone, so the remaining returns are true even if the new
        // world has nothing to show. In that case the title set by ShowEmptyWorld stays.
        ShowEmptyWorld();
        currentWorldData = world;
        progressId.WorldKey = worldKey;
        const Template background = Template::Find(world->BackgroundTemplate);
        if (!background) {
            Log::Error("Missing background template '{}' of world {}", world->BackgroundTemplate, world->Name);
            return true;
        }
        currentMapView = &background.Instantiate<PelkAdventureMapView>(mapContainer.Get());
        if (world->IsFuture() || world->MapsData.empty()) return true;
        // The toggles must exist before LoadMap, which ends by switching on the one for the chosen
        // map.
        for (int index = 0; index < std::ssize(world->MapsData); ++index) AddMapToggle(index);
        // Falls back to the first map if the requested index does not exist in this world.
        LoadMap(Progress().FindMapData(worldKey, mapIndex) ? mapIndex : 0);
        return true;
    }

    bool TryLoadEventsWorld() {
        if (!PortalManager::Instance().HasUnlockedEvents()) {
            const int level = GameSettings().EventsUnlockLevel;
            ShowSmallPopup(Localized("LTE_Locked", {{"level", std::to_string(level)}}));
            return false;
        }
        ShowEmptyWorld();
        // With no current world, TryLoadWorld will not take the old one for already loaded.
        // progressId is left as it is, so that ReloadAfterEvents knows where to return.
        currentWorldData = nullptr;
        PortalScreenParameters parameters;
        parameters.ShowStory = true;
        UI().ActivateGUI("PortalScreen", parameters);
        ReloadAfterEvents();
        return true;
    }

    /// The events open on top of the map, so leaving them is no new entry.
    Routine ReloadAfterEvents() {
        const auto isOpen = [](const char* guiName) {
            const auto* gui = UI().GetActiveGUI(guiName);
            // A screen that is closing counts as closed, so the map is rebuilt without waiting for
            // the closing to finish.
            return gui && !gui->IsClosing();
        };
        co_await WaitWhile([isOpen] { return isOpen("PortalScreen") || isOpen("PortalLobbyPopup"); });
        // Another world was loaded in the meantime and must not be replaced.
        if (currentWorldData) co_return;
        worldToggles->HighlightWorldToggle(progressId.WorldKey);
        TryLoadWorld(progressId.WorldKey, progressId.MapIndex);
    }

    void CleanUpCurrentWorldElements() {
        RemoveChildren(*mapContainer);
        RemoveChildren(*pager);
        // LoadMap walks this list, so it may not keep toggles whose nodes have just been removed.
        mapToggles.clear();
    }

    // The neutral state between two worlds. Its title remains for worlds without maps and is
    // replaced as soon as LoadMap runs.
    void ShowEmptyWorld() {
        CleanUpCurrentWorldElements();
        SetTextForID(titleText, "LockedWorldMessage");
        SetActive(dialoguesToggle, false);
        cardRewardButton->Populate(nullptr, 0);
    }

    void AddMapToggle(int mapIndex) {
        const std::string& worldKey = currentWorldData->WorldKey;
        const std::vector<std::string>& locations = currentWorldData->MapsData[mapIndex].Locations;
        auto& toggle = mapToggleTemplate.Instantiate<MapToggleController>(pager.Get());
        toggle.Initialize(worldKey, mapIndex);
        // A map can be chosen once its first location is unlocked. The check for an empty list
        // comes first because it protects the access to locations[0].
        toggle.SetInteractable(!locations.empty() && Progress().IsLocationUnlocked({worldKey, mapIndex, locations[0]}));
        // LoadMap updates progressId.MapIndex before it sets the toggles, so the changes it causes
        // are ignored here and do not load the map again. The toggle that is switched off reports
        // false and is ignored as well.
        toggle.OnValueChanged().Subscribe(this, [this, mapIndex](bool isOn) {
            if (isOn && mapIndex != progressId.MapIndex) LoadMap(mapIndex);
        });
        mapToggles.emplace_back(&toggle);
    }

    // Needs a current world, its map view and a valid index, and checks none of them; the callers
    // do. The old locations are removed first, then the new ones are added, and title, reward
    // button and pager follow.
    void LoadMap(int mapIndex) {
        const PelkAdventureMapData& map = currentWorldData->MapsData[mapIndex];
        currentMapView->Cleanup();
        bool hasDialogues = false;
        for (int index = 0; index < std::ssize(map.Locations); ++index) {
            const PelkAdventureProgressIdentifier place{currentWorldData->WorldKey, mapIndex, map.Locations[index]};
            AddLocation(index, place);
            // A single location with an intro or an outro is enough to show the dialogues toggle.
            hasDialogues |= Progress().LocationDialogueExists(place, CutsceneType::Intro) ||
                            Progress().LocationDialogueExists(place, CutsceneType::Outro);
        }
        progressId.MapIndex = mapIndex;
        SetText(titleText, map.Name);
        currentMapView->SetMap(mapIndex);
        cardRewardButton->Populate(currentWorldData, mapIndex);
        SetActive(dialoguesToggle, hasDialogues);
        // A reveal can move the map on, and the pager must follow it.
        for (int index = 0; index < std::ssize(mapToggles); ++index) mapToggles[index]->SetIsOn(index == mapIndex);
    }

    void AddLocation(int index, const PelkAdventureProgressIdentifier& place) {
        auto& view = currentMapView->InstantiateLocation(index, place.LocationKey, currentWorldData->IsTest());
        // A true result marks the location as the one being revealed. The unlock sequence waits on
        // it, and the marks are cleared right away so that loading the map again does not repeat
        // the reveal.
        if (view.Populate(Progress().GetLocationData(place.LocationKey), place, *dialoguesToggle)) {
            revealedLocation = &view;
            CleanupUnlocksAndCheckAwards(place.WorldKey, place.MapIndex);
        }
        if (goblin && PelkGoblinManager::Instance().GoblinLocationPath() == place) PlaceGoblin(view);
        // The arrow points to the first location of the map. Completing the tutorial at once keeps
        // the arrow from being added again on the next map.
        if (index == 0 && !TutorialManager::Instance().MainTutorialCompleted()) {
            view.InstantiateTutorialArrow(tutorialArrowTemplate);
            TutorialManager::Instance().CompleteMainTutorial();
            // Nothing else may save before the game is closed, and the tutorial would then start over.
            PlayerDataManager::Instance().SaveGame();
        }
    }

    void PlaceGoblin(PelkAdventureLocationView& location) {
        // A goblin without a template simply gets no marker, while a template that is named but
        // not found is logged as an error.
        if (IsBlank(goblin->Template)) return;
        if (const Template marker = Template::Find(goblin->Template)) {
            location.InstantiateGoblin(marker, *goblin);
        } else {
            Log::Error("Missing goblin template '{}'", goblin->Template);
        }
    }

    // On the goblin's own map the battle popup opens directly. From any other map the alert popup
    // comes first and offers to travel there through LoadGoblinMap.
    void ShowGoblinPopup() {
        const PelkAdventureProgressIdentifier& place = PelkGoblinManager::Instance().GoblinLocationPath();
        if (place.WorldKey == progressId.WorldKey && place.MapIndex == progressId.MapIndex) {
            return UI().ActivateGUI(GoblinPopupName);
        }
        GoblinAlertPopupParameters parameters;
        parameters.MoveToGoblinLocation = WhileAlive([this] { LoadGoblinMap(); });
        UI().ActivateGUI(GoblinAlertPopupParameters::GUIName, parameters);
    }

    void LoadGoblinMap() {
        const PelkAdventureProgressIdentifier place = PelkGoblinManager::Instance().GoblinLocationPath();
        // Bypasses TryLoadWorld, which does nothing for the world in view. A goblin on map 2 could
        // otherwise not be reached from map 0 of the same world.
        TryLoadNormalWorld(place.WorldKey, place.MapIndex);
        worldToggles->HighlightWorldToggle(place.WorldKey);
    }

    Ref<EnergyCounterView> energyCounter;
    Ref<Toggle> dialoguesToggle;
    Ref<Node> goblinButton;
    Ref<GenericCountdownTimer> goblinTimer;
    Ref<Label> goblinTimerText;
    Ref<PelkAdventureWorldTogglesContainer> worldToggles;
    Ref<PortalsButton> eventsButton;
    Ref<Label> titleText;
    Ref<Node> mapContainer;
    Ref<Node> pager;
    Ref<PelkAdventureCardRewardButton> cardRewardButton;
    Template tutorialArrowTemplate;
    Template mapToggleTemplate;

    PelkAdventureProgressIdentifier progressId;
    // Not owned. Null before the first load and while the events are shown.
    const PelkAdventureWorldData* currentWorldData = nullptr;
    Ref<PelkAdventureMapView> currentMapView;
    std::vector<Ref<MapToggleController>> mapToggles;
    Ref<PelkAdventureLocationView> revealedLocation;
    /// The one that was present at the last entry.
    std::shared_ptr<GoblinOpponent> goblin;
    bool showsUnlockTutorial = false;
};

REGISTER_COMPONENT(PelkAdventureWorldsScreen);

}  // namespace Halvery::Zelvora::Views
