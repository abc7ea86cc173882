/*
 * Runs the home screen: it wires the menu buttons, refreshes profile, buttons and level locks on
 * entry, and steps the player through the main tutorial. OnTamberUIInit reads whether entry popups
 * are blocked, and OnEnter uses that up when it decides whether to start the entry chain. The
 * chain first calls CheckMainTutorial, which sets tutorialMode and hands over to ProgressNextStep.
 * While tutorialMode is set, the adventure, shop and back buttons behave differently. Level locks
 * write their result into the player, and the arena and research buttons read it from there, so
 * the locks must be refreshed before a tap can pass.
 */
#include "home/screens/main_menu_screen.hpp"

#include "adventure/battle/adventure_mode.hpp"
#include "adventure/data/adventure_opponent.hpp"
#include "adventure/pelk_adventure_manager.hpp"
#include "adventure/pelk_goblin_manager.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "app/audio/sound_id.hpp"
#include "app/data/feature_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "app/data/starter_deck_info.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/startup/app_manager.hpp"
#include "arena/arena_manager.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/scene/battle_entry.hpp"
#include "cards/screens/pelk_edit_deck_screen_parameters.hpp"
#include "engine/platform/device.hpp"
#include "events/portal_manager.hpp"
#include "events/views/portals_button.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/widgets/pelk_level_lock_view.hpp"
#include "home/screens/main_menu_screen_parameters.hpp"
#include "home/screens/thaumer_type_screen_parameters.hpp"
#include "home/tutorial/tutorial_highlight_element.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"
#include "home/views/home_widgets.hpp"
#include "home/views/inbox_button.hpp"
#include "home/views/level_locking.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/screens/tile_shop_screen_parameters.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel {
namespace {

// Shared by ProgressNextStep, which opens this GUI, and OnThaumerTypeSelected, which closes it.
constexpr char TypeChoiceGUIName[] = "TutorialThaumerTypeScreen";

// Leaving out clickEvent opens the GUI without sending an analytics event, as the upgrade and
// inbox buttons do.
void Open(const char* guiName, FlowModeEnter mode, const char* clickEvent = nullptr) {
    if (clickEvent) Analytics().SendCustomEvent(clickEvent);
    UI().ActivateGUI(guiName, mode);
    PlaySound(SoundId::ButtonClick);
}

// Tells a fresh unlock from an old one through requirementsMet, which belongs to the player and is
// changed here. With an unlock level of 5, a player at level 4 sees the lock and the flag stays as
// it was. The first refresh at level 5 sets the flag and calls Unlock, and later ones find it set
// and call ShowUnlocked.
void RefreshLock(PelkLevelLockView& lock, int unlockLevel, bool& requirementsMet) {
    if (CurrentPlayer().Level < unlockLevel) {
        lock.ShowLocked(unlockLevel);
    } else if (std::exchange(requirementsMet, true)) {
        lock.ShowUnlocked();
    } else {
        lock.Unlock();
    }
}

void SendLoadEvent(const Player& player) {
    Analytics().SendCustomEvent("LoadMainMenu", {{"deviceType", Device().Model},
                                                 {"coinWallet", player.CurrencyBalance},
                                                 {"gemWallet", player.PremiumBalance},
                                                 {"total_spent", player.GetUserFlag<float>("TotalRealMoneySpent")},
                                                 {"userXP", player.Experience},
                                                 {"userLevel", player.Level},
                                                 {"connectionType", fmt::format("{}", Device().Reachability)},
                                                 {"productID", Device().AppVersion},
                                                 {"batteryLoad", Device().BatteryLevel()},
                                                 {"is_migrated", player.MigrationCompleted},
                                                 {"totalCards", player.DiscoveredCards.size()},
                                                 {"totalCombos", player.TotalLearnedCombos.size()}});
}

// Builds the battle from the first location of the starter world's first map and the first
// opponent there, so each of those lists must have an entry. The opponent fights with its
// FTUECards and the player with the starter's TutorialCards, not with the player's own deck.
void StartTutorialBattle(const StarterDeckInfo& starter) {
    const auto& adventure = PelkAdventureManager::Instance();
    const std::string& world = starter.TutorialWorld;
    const std::string& location = adventure.AdventureWorldsData().at(world).MapsData.at(0).Locations.at(0);
    const std::string& opponent = adventure.GetLocationData(location).Opponents.at(0);
    const auto boss = adventure.GetOpponentData(opponent)->CloneForFTUE();
    LoadBattleScene(
        std::make_shared<BattleManager>(std::make_shared<AdventureMode>(boss, boss->FTUECards, starter.TutorialCards),
                                        PelkAdventureProgressIdentifier{world, 0, location, opponent}));
}

}  // namespace

REGISTER_COMPONENT(MainMenuScreen);

// The names must match those in the layout. The refresh methods use several of these references
// without a null check, so they may run only after binding.
void MainMenuScreen::Bind(Binder& bind) {
    Screen::Bind(bind);
    bind("profile", profileView);
    // The same button is bound twice: here as the element that the tutorial highlights, and below
    // for its tap.
    bind("adventure", adventureHighlight);
    bind("events", eventsButton);
    bind("inbox", inboxButton);
    bind("salePack", salePackButton);
    bind("daily", cauldron);
    bind("goblinAlert", goblinAlert);
    bind("researchLock", researchLock);
    bind("arenaLock", arenaLock);
    bind("dailyLock", dailyLock);
    bind("apprentice", apprentice);

    using enum FlowModeEnter;
    bind.OnClick("adventure", &MainMenuScreen::OpenAdventure);
    bind.OnClick("arena", &MainMenuScreen::OpenArena);
    bind.OnClick("research", &MainMenuScreen::OpenResearch);
    bind.OnClick("shop", &MainMenuScreen::OpenShop);
    // Opening events is left to PortalsButton, which also owns the countdown that this screen
    // restarts.
    bind.OnClick("events", [] { PortalsButton::OpenEventsFromMainMenu(); });
    bind.OnClick("salePack", [] { PlaySound(SoundId::ButtonClick); });
    bind.OnClick("upgrade", [] { Open("UpgradeRecycleScreen", DISABLE_OTHERS); });
    bind.OnClick("deck", [] { Open(PelkEditDeckScreenParameters::GUIName, DISABLE_OTHERS, "ClickEditDeck"); });
    bind.OnClick("profile", [] { Open("ProfileScreen", NORMAL, "ClickProfile"); });
    bind.OnClick("goals", [] { Open("AchievementScreen", NORMAL, "ClickGoals"); });
    bind.OnClick("options", [] { Open("OptionsPopup", NORMAL, "ClickOptions"); });
    bind.OnClick("inbox", [] { Open("InboxPopup", NORMAL); });
}

void MainMenuScreen::OnTamberUIInit() {
    // Opening the screen without parameters counts as not blocked, so the entry chain runs.
    const auto parameters = GetParameters<MainMenuScreenParameters>();
    blockEntryPopups = parameters && parameters->BlockEntryPopups;
}

void MainMenuScreen::OnEnter() {
    const Player& player = CurrentPlayer();
    auto& shop = ShopManager::Instance();
    auto& featuresUpdated = FeatureManager::Instance().FeaturesUpdated;

    RefreshProfileInfo();
    RefreshExtraButtons();
    RefreshLevelLocks();
    // Comes before the entry chain because AddStarterPackPopup reads the shop's current packs.
    // Whatever the trigger changes there is seen on this same entry.
    if (GameSettings().FastStarterPackEnabled && player.Level >= GameSettings().FastStarterPackTriggerLevel)
        shop.TriggerStarterPack(true);
    // The exchange clears the flag as it is read, so a blocked entry skips the chain once and the
    // next entry runs it again.
    if (!std::exchange(blockEntryPopups, false)) RunEntryChain();
    SendLoadEvent(player);

    // It may enter again without having exited.
    featuresUpdated.Unsubscribe(this);
    shop.OnPurchaseFinished.Unsubscribe(this);
    AppManager::AppPaused().Unsubscribe(this);
    // Subscribing only after the removals above leaves one handler per event however often the
    // screen is entered. Otherwise a second entry would make CheckSalePopup run twice per
    // purchase.
    featuresUpdated.Subscribe(this, &MainMenuScreen::RefreshExtraButtons);
    shop.OnPurchaseFinished.Subscribe(this, &MainMenuScreen::CheckSalePopup);
    AppManager::AppPaused().Subscribe(this, &MainMenuScreen::OnAppPaused);

    const auto& goblins = PelkGoblinManager::Instance();
    // The alert needs both an unlocked goblin and a location to find it at.
    SetActive(goblinAlert, goblins.HasUnlockedGoblin() && !goblins.GoblinLocationPath().IsEmpty());
    eventsButton->Init();
    inboxButton->RefreshState();
}

// Removes the same three subscriptions that OnEnter makes. One added there needs its removal here
// too, or the event would keep calling a screen that has been left.
void MainMenuScreen::OnExit() {
    Screen::OnExit();
    FeatureManager::Instance().FeaturesUpdated.Unsubscribe(this);
    ShopManager::Instance().OnPurchaseFinished.Unsubscribe(this);
    AppManager::AppPaused().Unsubscribe(this);
}

void MainMenuScreen::OnAppPaused(bool paused) {
    // The count-down stood still while the game was away.
    if (!paused) eventsButton->Init();
}

void MainMenuScreen::OnBackButtonPressed() {
    // The tutorial must not be interrupted by the quit question, and a WebGL build runs inside a
    // browser page, so back does nothing in either case.
    if (tutorialMode || Device().Platform == RuntimePlatform::WebGLPlayer) return;
    ConfirmationPopupParameters question;
    question.Title = Localized(GetStringID("ConfirmQuitTitle"));
    question.Message = Localized(GetStringID("ConfirmQuitMessage"));
    // Cancel is the highlighted choice, so that quitting takes a deliberate tap.
    question.HighlightButton = HighlightButton::Cancel;
    question.OnConfirm = AppManager::CloseGame;
    UI().ActivateGUI("ConfirmationPopup", question);
    PlaySound(SoundId::ButtonClick);
}

void MainMenuScreen::RefreshProfileInfo() {
    profileView->Populate();
}

// Runs on entry and again whenever the features are updated, so the buttons follow a change made
// while the menu is open.
void MainMenuScreen::RefreshExtraButtons() {
    const SettingsData& settings = GameSettings();
    // Below the unlock level the cauldron shows only if the settings let it be seen locked. With
    // an unlock level of 8 and a player at level 5, DailyLoginRewardsVisibleLocked decides; from
    // level 8 on it no longer matters. The feature itself must be enabled in both cases.
    const bool hiddenWhileLocked =
        !settings.DailyLoginRewardsVisibleLocked && CurrentPlayer().Level < settings.DailyLoginRewardsUnlockLevel;
    SetActive(salePackButton, false);
    SetActive(eventsButton, PortalManager::Instance().HasUnlockedEvents());
    SetActive(cauldron, !hiddenWhileLocked && settings.IsHiddenFeatureEnabled("DailyLoginRewards"));
}

// The three flags are passed by reference, so this refresh is what records on the player that a
// requirement has been met.
void MainMenuScreen::RefreshLevelLocks() {
    Player& player = CurrentPlayer();
    const SettingsData& settings = GameSettings();
    RefreshLock(*researchLock, settings.ResearchUnlockLevel, player.ResearchRequirementsMet);
    RefreshLock(*arenaLock, settings.ArenaUnlockLevel, player.ArenaRequirementsMet);
    RefreshLock(*dailyLock, settings.DailyLoginRewardsUnlockLevel, player.DailyLoginRewardsRequirementsMet);
}

void MainMenuScreen::OpenAdventure() {
    Analytics().SendCustomEvent("ClickAdventure");
    PlaySound(SoundId::ButtonClick);
    if (tutorialMode) {
        TutorialScreen::Hide();
        // Before BattleResultExit_15 a tap only hides the tutorial screen and the worlds stay
        // closed. At step 15 or 16 the tap is what the tutorial asks for, so it goes on to open
        // them.
        if (TutorialManager::Instance().MainTutorialCurrentStep() < MainTutorialStep::BattleResultExit_15) return;
    }
    UI().ActivateGUI("PelkAdventureWorldsScreen", FlowModeEnter::DISABLE_OTHERS);
}

Task<> MainMenuScreen::OpenArena() {
    // Tests the flag recorded by RefreshLock, not the level itself, so a level gained since the
    // last refresh does not open the arena yet. OpenResearch works the same way.
    if (!CurrentPlayer().ArenaRequirementsMet)
        co_return ShowLevelLocking(GameSettings().ArenaUnlockLevel, "UI_ArenaScreen_Title");
    co_await ConnectivityManager::Instance().CanContactServer();
    // The status is requested only while the arena data has not been initialised, so later visits
    // skip it.
    if (auto& arena = ArenaManager::Instance(); !arena.ArenaDataInitialized) arena.CheckArenaStatus();
    Open("ArenaScreen", FlowModeEnter::DISABLE_OTHERS, "ClickArena");
}

void MainMenuScreen::OpenResearch() {
    // Sent before the lock is tested, so taps on a locked lab are counted as well. The arena
    // differs: its event goes out only when the screen opens.
    Analytics().SendCustomEvent("ClickLab");
    if (!CurrentPlayer().ResearchRequirementsMet)
        return ShowLevelLocking(GameSettings().ResearchUnlockLevel, "UI_ResearchScreen_Title");
    Open("ResearchScreen", FlowModeEnter::DISABLE_OTHERS);
}

// During the tutorial the highlighted objects are put back and the server check is skipped.
// Otherwise the shop opens after that check has completed.
Task<> MainMenuScreen::OpenShop() {
    Analytics().SendCustomEvent("ClickShop");
    if (tutorialMode) {
        TutorialScreen::RestoreHighlightedObjects();
    } else {
        co_await ConnectivityManager::Instance().CanContactServer();
    }
    TileShopScreenParameters parameters;
    // Names this screen as the origin, because it is closed just below and the shop can no longer
    // find it open.
    parameters.OpenedFromGUI = GUIName;
    UI().ActivateGUI("TileShopScreen", parameters);
    UI().DeactivateGUI(GUIName);
    PlaySound(SoundId::ButtonClick);
}

// The tutorial is checked again because its progress belongs to the new player. This sets
// tutorialMode afresh, and skipping the tutorial takes the same path.
void MainMenuScreen::OnMigrationCompleted() {
    RefreshProfileInfo();
    CheckMainTutorial();
}

// The status filled in by the manager applies only to the step shown now, as later steps start
// from the default override. ProgressNextStep can clear tutorialMode when it finds the tutorial
// done, so the value returned is read after that call, and RunEntryChain then carries on with the
// popups.
bool MainMenuScreen::CheckMainTutorial() {
    CharacterStatus status{};
    tutorialMode = TutorialManager::Instance().CheckMainTutorial(status);
    if (tutorialMode) ProgressNextStep(status);
    return tutorialMode;
}

// The step is set first because ProgressNextStep reads it to choose what to show, here the
// highlight on the adventure button.
void MainMenuScreen::OnFTUERevealPackPopupClosed() {
    TutorialManager::Instance().SetMainTutorialCurrentStep(MainTutorialStep::FinalStep_16);
    ProgressNextStep();
    PlaySound(SoundId::ButtonClick);
}

// Acts on the manager's current step and is called again for each new one. Steps 0 to 4 are
// speeches that lead on through their continue callback, 5 opens the type choice, 15 and 16 point
// at the adventure button, and DONE leaves tutorial mode.
void MainMenuScreen::ProgressNextStep(CharacterStatus characterStatusOverride) {
    using enum MainTutorialStep;
    auto& tutorials = TutorialManager::Instance();
    const MainTutorialStep current = tutorials.MainTutorialCurrentStep();
    TutorialStep step{.FtueKey = TutorialManager::FTUEMainTutorial, .CharacterStatusOverride = characterStatusOverride};

    if (current >= NONE_0 && current <= WelcomeIntro_4) {
        if (current == NONE_0) tutorials.SetTutorialActive(true);
        step.ContinueCallback = WhileAlive([this] { ProgressNextStep(); });
        TutorialScreen::Show(std::move(step));
        if (current == NONE_0) PlaySound(SoundId::Hey);
        if (current == WelcomeIntro_1) PlaySound(SoundId::ImStick);
        // Advancing here means that the continue callback finds the following step when it calls
        // this method again. The sounds above test the copy read at the start, so they belong to
        // the speech just shown.
        tutorials.AdvanceFTUEStep();
    } else if (current == WelcomeAdventureSelect_5) {
        // The last speech is still on display and has to go before the choice opens.
        TutorialScreen::Hide();
        TutorialThaumerTypeScreenParameters parameters;
        parameters.OnTypeSelectedCallback = WhileAlive([this](ThaumerType type) { OnThaumerTypeSelected(type); });
        UI().ActivateGUI(TypeChoiceGUIName, parameters);
        tutorials.AdvanceFTUEStep();
    } else if (current == BattleResultExit_15 || current == FinalStep_16) {
        // Both steps show the content of step 15, while the stored step becomes 16. A player who
        // comes back to the menu at 16 therefore sees the same highlight again.
        step.FtueStep = static_cast<int>(BattleResultExit_15);
        step.HighlightObjectsList = {adventureHighlight->GetNode()};
        step.ArrowPosition = adventureHighlight->ArrowPosition();
        TutorialScreen::Show(std::move(step));
        tutorials.SetMainTutorialCurrentStep(FinalStep_16);
    } else if (current == DONE) {
        // The settings' cap may end the tutorial in the middle of the speeches.
        tutorialMode = false;
        // No tutorial screen need exist at this point, so it is looked up before being hidden.
        if (TutorialScreen::TryGetScreen()) TutorialScreen::Hide();
    } else {
        // Reached by steps that this screen does not handle, such as one between 5 and 15. Storing
        // DONE keeps the same error from coming back on the next call.
        Log::Error("Main Menu ProgressNextStep Tutorial called with invalid value '{}'! FTUE killed.", current);
        tutorials.SetMainTutorialCurrentStep(DONE);
    }
}

// The type is set first, since the profile view and the starter deck are both read from the player
// afterwards. Without starter deck data the choice closes and no battle starts.
void MainMenuScreen::OnThaumerTypeSelected(ThaumerType type) {
    Player& player = CurrentPlayer();
    player.SetInitialThaumerType(type);
    RefreshProfileInfo();
    UI().DeactivateGUI(TypeChoiceGUIName);
    if (const StarterDeckInfo* starter = player.GetStarterDeckData()) StartTutorialBattle(*starter);
}

}  // namespace Halvery::Vantrel
