/*
 * Opens a battle scene, sets up its screen and closes it again. LoadBattleScene shows the start
 * popup and loads the scene with the battle manager in its metadata; once that scene is on top,
 * OnTopSceneChanged runs Initialize. The start popup's exit then starts the drawing of the hand,
 * the mulligan offer and the start-of-turn effects, after which input is enabled. Input and the
 * back button are handed over separately: EnableInput and DisableInput cover the buttons and the
 * hand, while OverrideUIBackButton decides whether Escape belongs to the battle or to the UI.
 */
#include "battle/scene/battle_screen.hpp"

#include "app/audio/audio_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "app/data/starter_deck_info.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/scenes/scene_controller.hpp"
#include "battle/results/battle_rewards.hpp"
#include "battle/rules/battle_mode.hpp"
#include "battle/scene/battle_combatant_hud.hpp"
#include "battle/scene/battle_entry.hpp"
#include "battle/scene/battle_hand_view.hpp"
#include "battle/scene/battle_popup_parameters.hpp"
#include "battle/scene/battle_start_popup.hpp"
#include "battle/scene/battle_thaumer_powers_view.hpp"
#include "battle/scene/battle_vs_cards.hpp"
#include "battle/scene/card_battle_view.hpp"
#include "engine/animation/particle_emitter.hpp"
#include "engine/input/event_system.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "framework/pools/pool_manager.hpp"
#include "framework/utility/utility.hpp"
#include "home/tutorial/tutorial_highlight_element.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

// Carries the battle manager through the scene load, as the screen does not exist yet when
// LoadBattleScene is called. OnTopSceneChanged also uses its presence to tell that the scene was
// loaded for a battle.
struct BattleSceneMetaData : SceneMetaData {
    explicit BattleSceneMetaData(BattleManagerPtr battle)
        : SceneMetaData(BattleScreen::SCENE_NAME, true, false, LoadSceneMode::Additive,
                        ExistingSceneRule::RecreateOnTop),
          BattleManager(std::move(battle)) {}

    BattleManagerPtr BattleManager;
};

/// Owns the subscription by which a maintenance lock-out unloads the battle.
struct MaintenanceExit : Object {};

// Does nothing while there is no audio manager, so callers need not check for one.
void PlayMusic(SoundId music) {
    if (AudioManager::IsReady()) AudioManager::Instance().PlayMusic(music, true);
}

const char* ComboIconOf(ThaumerType type) {
    switch (type) {
        case ThaumerType::Healing: return "ComboIconHeal";
        case ThaumerType::Attack: return "ComboIconDamage";
        case ThaumerType::Item: return "ComboIconEnchant";
        // A type without an icon of its own gets the generic one, so the tutorial text always has
        // an icon name to put in.
        default: return "ComboIconGeneric";
    }
}

/// A starter deck may name a hand place the hand does not have; the battle then goes on without the lesson.
bool PointAt(const Ref<CardBattleView>& card, int handIndex, TutorialStep& step) {
    // A missing card and a card without a highlight element end the same way: an error is logged
    // and the step is left untouched.
    const auto* highlight = card ? card->GetComponent<TutorialHighlightElement>() : nullptr;
    if (!highlight) {
        Log::Error("[BattleScene] No hand card at index {} to show the tutorial on", handIndex);
        return false;
    }
    step.HighlightObjectsList = {card->GetNode()};
    step.ArrowPosition = highlight->ArrowPosition();
    return true;
}

}  // namespace

void LoadBattleScene(BattleManagerPtr battleManager) {
    Log::Info("[BattleScene] - LoadBattleScene Start");
    BattleStartPopupParameters intro;
    // Copied here, because the same pointer is moved into the scene's metadata below.
    intro.BattleManager = battleManager;
    UI().ActivateGUI(BattleStartPopup::GUIName, intro);
    SceneController::Instance().LoadScene(std::make_shared<BattleSceneMetaData>(std::move(battleManager)));
    // The start popup is spared, since it covers the loading and its exit is what sets the battle
    // going.
    UI().CloseAllGUIs({BattleStartPopup::GUIName});

    Event<>& lockOut = ConnectivityManager::Instance().BeginMaintenanceMode;
    // Subscribed under a global owner instead of the screen, so the lock-out can unload the battle
    // even before the screen exists. UnloadBattle removes it under the same owner.
    lockOut.Subscribe(&Global<MaintenanceExit>(), [] { UnloadBattle(); });
    Log::Info("[BattleScene] - LoadBattleScene End");
}

void UnloadBattle() {
    Log::Info("[BattleScene] - UnloadBattle Start");
    ConnectivityManager::Instance().BeginMaintenanceMode.Unsubscribe(&Global<MaintenanceExit>());
    // The scene may already be gone or not yet active, for example when a lock-out comes early;
    // then only the subscription is removed.
    if (SceneController::Instance().IsActiveScene(BattleScreen::SCENE_NAME))
        SceneController::Instance().UnloadScene(BattleScreen::SCENE_NAME);
    Log::Info("[BattleScene] - UnloadBattle End");
}

REGISTER_COMPONENT(BattleScreen);

Ref<BattleScreen> BattleScreen::Current() {
    return Global<Ref<BattleScreen>>();
}

void BattleScreen::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("background", background);
    bind("introOverlay", introOverlay);
    bind("confirmHand", confirmHandContainer);
    bind("deadHand", deadHandContainer);
    bind("redrawDeadHand", redrawDeadHandButton);
    bind("redrawPrice", redrawDeadHandPrice);
    bind("deadHandOffer", deadHandCanvasGroup);
    bind("menu", menuButton);
    bind("glossary", glossaryButton);
    bind("discard", discardHandView);
    bind("hand", battleHandView);
    bind("drawPoint", cardDrawReferencePoint);
    bind("vsCards", battleVSCards);
    bind("playerHUD", playerCombatantHUD);
    bind("opponentHUD", opponentCombatantHUD);
    bind("powerBanner", thaumerPowersView);
    bind("lobotomizer", lobotomizerView);
    // The three tween settings come from the layout, so their timing can be tuned without touching
    // the code.
    bind.Attribute("scaleOutDeadHandPrompTweenConfig", scaleOutDeadHandPrompTweenConfig);
    bind.Attribute("projectileMovementTweenConfig", projectileMovementTweenConfig);
    bind.Attribute("projectileFadeOutTweenConfig", projectileFadeOutTweenConfig);

    bind.OnClick("keepHand", &BattleScreen::OnKeepHandButtonClicked);
    bind.OnClick("redrawHand", &BattleScreen::OnRedrawHandButtonClicked);
    bind.OnClick("keepDeadHand", &BattleScreen::OnKeepDeadHandButtonClicked);
    bind.OnClick("redrawDeadHand", &BattleScreen::OnRedrawDeadHandButtonClicked);
    bind.OnClick("menu", &BattleScreen::OpenBattleMenu);
    bind.OnClick("glossary", &BattleScreen::OpenGlossary);
}

void BattleScreen::Awake() {
    // Set-up waits for this event and is not done here, because the battle manager is read from
    // the scene's metadata.
    SceneController::Instance().TopSceneChanged.Subscribe(this, &BattleScreen::OnTopSceneChanged);
    ConnectivityManager::Instance().AddCleanupForMaintenanceLockout(
        this, [this] { return OnCleanupForMaintenanceModeBegin(); });
    OverrideUIBackButton(true);
}

// Gives the back button back to the UI, which would otherwise go on ignoring it after the battle.
// The skipper is checked because a screen destroyed before Initialize has none.
void BattleScreen::OnDestroy() {
    OverrideUIBackButton(true);
    if (battleAnimationSkipper) battleAnimationSkipper->MarkDestroyed();
}

void BattleScreen::OnTopSceneChanged(const Ref<Scene>& scene) {
    const auto metaData = SceneExtensions::GetSceneMetaData<BattleSceneMetaData>(*this);
    // Passes just once, and for this screen's own scene: a set battleManager means that Initialize
    // has run. Later changes, such as another scene coming on top, are ignored.
    if (battleManager || !metaData || !SceneExtensions::IsSameScene(*this, *scene)) return;
    Initialize(metaData->BattleManager);
    if (auto* intro = UI().GetActiveGUIComponent<BattleStartPopup>(BattleStartPopup::GUIName)) {
        // The two callbacks come at different moments: the exit starts the drawing of cards, and
        // the destruction of the popup gives Escape to the battle.
        intro->SetCallbacksAndAllowExit(WhileAlive([this] { OnStartPopupExit(); }),
                                        WhileAlive([this] { TakeBackButton(); }));
    }
}

// Order matters here. The manager is stored and the game started before the views read the
// combatants, and the speed is set before the hand view is given it. Input ends up disabled and
// stays so until OnStartPopupExit has drawn the cards.
void BattleScreen::Initialize(BattleManagerPtr manager) {
    Log::Info("[BattleScene] - Initialize Start");
    Global<Ref<BattleScreen>>() = this;
    battleManager = std::move(manager);
    battleManager->StartGame();

    battleAnimationSkipper = std::make_shared<TimeJumpAnimationSkipper>();
    // A non-zero preference turns tap-to-skip on in any battle. Without it the hidden feature must
    // be on and the battle must not be a tutorial, so a tutorial battle with the feature on and
    // the preference at 0 has no skipping.
    isBattleAnimationSkipperFeatureActive =
        Prefs().GetInt(IBattleAnimationSkipper::ForceEnableAnimationSkippingPrefKey) != 0 ||
        (GameSettings().IsHiddenFeatureEnabled("BattleAnimationTapToSkip") && !battleManager->IsTutorialBattle());

    const BattleMode& mode = battleManager->BattleMode();
    const PlayedCardRule rule = mode.RuleVariantsManager.CurrentPlayedCardRule();
    lobotomizerView->Initialize();
    // Both HUDs are given the initial speed of 1 here; UpdateTimeScale below passes them the
    // player's own.
    playerCombatantHUD->Init(CombatPlayer(), battleSpeed, rule, false, true);
    opponentCombatantHUD->Init(CombatOpponent(), battleSpeed, rule, mode.IsInfiniteDeck(), false);
    thaumerPowersView->Initialize(this,
                                  {.OnActivatePlayerThaumerAbility = [this] { ActivatePlayerThaumerAbility(); },
                                   .OnActivateOpponentThaumerAbility = [this] { ActivateOpponentThaumerAbility(); },
                                   .OnThaumerAbilityCompleted = [this] { ThaumerAbilityCompleted(); }});
    battleVSCards->Initialize(this);
    // Inactive emitters are included, since they may be switched on later and must run at the
    // battle's speed too. The list has to be filled before UpdateTimeScale goes through it.
    battleParticleSystems = GetNode().GetComponentsInChildren<ParticleEmitter>(Inactive::Include);
    UpdateTimeScale();

    confirmHandContainer->SetActive(false);
    deadHandContainer->SetActive(false);
    battleHandView->Initialize(battleManager, battleSpeed, cardDrawReferencePoint);
    DisableInput();
    RefreshUI();
    PrewarmLobotomizerCards();
    battleManager->ApplyBattlegroundEffects();
    if (battleManager->BattleEffectConfig) RefreshStatusEffects();
    // Without a picture for this battle, the one from the layout stays.
    if (const Sprite picture = battleManager->GetBackgroundForBattle()) background->SetSprite(picture);
    Log::Info("[BattleScene] - Initialize End");
}

// Fetches card views ahead of time, so that a lobotomizer power does not have to wait for them in
// the middle of a turn.
void BattleScreen::PrewarmLobotomizerCards() const {
    const auto revealedBy = [](const CombatantData& side) {
        return side.PVPPower == PVPPower::LobotomizerPower ? static_cast<int>(side.GetCurrentPVPPowerValue()) : 0;
    };
    const Ref<Pool> pool = PoolManager::Instance().GetPool(PoolType::CardUIView);
    // The larger of the two sides counts, not their sum. With powers of 5 and 3 and a pool size of
    // 2, 3 views are fetched. A pool that is already big enough gives zero or less, and the loop,
    // which compares signed sizes, then fetches nothing.
    const int missing = std::max(revealedBy(CombatPlayer().Data), revealedBy(CombatOpponent().Data)) - pool->PoolSize();
    // The views are held until all are fetched; returning each at once could hand out the same
    // view again and again.
    std::vector<Ref<PooledObject>> views;
    while (std::ssize(views) < missing) views.push_back(pool->Get());
    ReturnToPool(views);
}

// Takes one of three ways after the first draw. An empty deck has nothing to redraw from, so the
// mulligan is skipped. A first visit offers it, with the intro overlay left up until a button is
// clicked. If it was offered before, the start-of-turn effects are skipped as well and input is
// enabled straight away.
Task<> BattleScreen::OnStartPopupExit() {
    Log::Info("[BattleScene] - OnStartPopupExit");
    PlayMusic(SoundId::BattleMusic);
    co_await battleHandView->DrawCards(true, BattleMode::MaxHandSize);

    // Marked as shown in every case, even when an empty deck means that no offer appears.
    const bool wasMulliganShown = std::exchange(battleManager->MulliganShown, true);
    if (CombatPlayer().ShuffledDeck.empty()) {
        introOverlay->SetActive(false);
    } else if (!wasMulliganShown) {
        confirmHandContainer->SetActive(true);
        ProgressMulliganTutorial();
    } else {
        introOverlay->SetActive(false);
        if (battleManager->TutorialMode) ProgressNextStep();
        EnableInput();
        co_return;
    }
    co_await OnDrawCompletedTask(false);
}

Task<> BattleScreen::DrawWholeHand(bool firstDraw) {
    return battleHandView->DrawCards(firstDraw, static_cast<int>(CombatPlayer().Hand.size()));
}

// Also the last step of a redraw, so both answers close the prompt and the overlay with the same
// click sound.
void BattleScreen::OnKeepHandButtonClicked() {
    confirmHandContainer->SetActive(false);
    introOverlay->SetActive(false);
    PlaySound(SoundId::ButtonClick);
}

void BattleScreen::OnRedrawHandButtonClicked() {
    // The old cards leave the view before the rules replace them, so that the draw below starts
    // from an empty hand.
    battleHandView->ResetHand();
    battleManager->RedrawCardsOnStart();
    // Not awaited: the prompt is hidden without waiting for the new hand to be drawn.
    RedrawOpeningHand();
    OnKeepHandButtonClicked();
}

Task<> BattleScreen::RedrawOpeningHand() {
    co_await battleHandView->DrawCards(true, BattleMode::MaxHandSize);
    co_await OnDrawCompletedTask(true);
}

// Plays the start-of-turn power effects with input off. Taps can skip animations just for that
// stretch, and the skipper is switched off before the hand takes input again.
Task<> BattleScreen::OnDrawCompletedTask(bool isFromRedraw) {
    DisableInput();
    EnableAnimationSkipperInput();
    co_await HandleStartOfNewTurnPowerEffects(isFromRedraw);
    DisableAnimationSkipperInput();
    EnableInput();
}

void BattleScreen::EnableInput() {
    isInputEnabled = true;
    // The tutorial has no way to the menu, so its button stays off even while the rest takes
    // input. Update makes the same exception for Escape.
    menuButton->SetInteractable(!battleManager->TutorialMode);
    glossaryButton->SetInteractable(true);
    battleHandView->EnableInput([this](int cardIndex) { PickCard(cardIndex); }, false);
}

void BattleScreen::DisableInput() {
    isInputEnabled = false;
    menuButton->SetInteractable(false);
    glossaryButton->SetInteractable(false);
    battleHandView->DisableInput();
}

// Keeps two opposite flags in step, so that one press of Escape is not handled twice. True leaves
// the button to the UI and its popups; false gives it to the battle. The readiness check matters
// when OnDestroy calls this after the UI manager has gone.
void BattleScreen::OverrideUIBackButton(bool ignoreInBattle) {
    ignoreBackButton = ignoreInBattle;
    if (UIManager::IsReady()) UI().SetIgnoreBackButton(!ignoreInBattle);
}

void BattleScreen::TakeBackButton() {
    // After the game is over the button stays with the UI, as GrantRewardsAndShowBattleFinishPopup
    // left it, even if a popup is destroyed later.
    if (!battleManager->GameOver) OverrideUIBackButton(false);
}

void BattleScreen::Update() {
    // Frames before Initialize have neither a manager nor a skipper to work with.
    if (!battleManager) return;
    if (Input().KeyDown(Key::Escape)) {
        // The menu button's state stands in for the input state: DisableInput turns it off, and
        // with it Escape, while a turn is playing.
        if (!battleManager->TutorialMode && !ignoreBackButton && menuButton->Interactable()) OpenBattleMenu();
    } else if (Utility::IsScreenPressedThisFrame()) {
        SkipBattleAnimationSegment();
    }
}

// Called again when the menu closes, so a speed chosen there takes effect at once.
void BattleScreen::UpdateTimeScale() {
    SetBattleSpeed(CurrentPlayer().GetCurrentBattleSpeedFactor());
}

void BattleScreen::SetBattleSpeed(float speed) {
    battleSpeed = speed;
    battleHandView->SetSpeed(speed);
    battleVSCards->SetSpeed(speed);
    thaumerPowersView->SetSpeed(speed);
    playerCombatantHUD->SetSpeed(speed);
    opponentCombatantHUD->SetSpeed(speed);
    for (const auto& particles : battleParticleSystems) {
        // An emitter may have been destroyed since the list was made.
        if (particles) particles->SetSimulationSpeed(speed);
    }
}

void BattleScreen::RefreshUI() {
    playerCombatantHUD->Refresh();
    opponentCombatantHUD->Refresh();
}

void BattleScreen::RefreshStatusEffects() {
    playerCombatantHUD->RefreshStatusEffects();
    opponentCombatantHUD->RefreshStatusEffects();
}

Task<> BattleScreen::OpenGlossary() {
    static constexpr char GlossaryPopup[] = "GlossaryPopup";
    OverrideUIBackButton(true);
    UI().ActivateGUI(GlossaryPopup);
    // The popup gets a frame to become active; without it the wait below could end at once.
    co_await NextFrame();
    // Also ends if the UI manager goes away, so the wait cannot hang on a popup that nothing can
    // close.
    co_await WaitWhile([] { return UIManager::IsReady() && UI().IsActive(GlossaryPopup); });
    TakeBackButton();
}

void BattleScreen::OpenBattleMenu() {
    DisableInput();
    OverrideUIBackButton(true);
    BattleMenuPopupParameters menu;
    // Input comes back on exit, but the back button only when the popup is destroyed, so Escape is
    // not taken from a menu that is still closing.
    menu.ExitCallback = WhileAlive([this](bool quitBattle) { OnBattleMenuExit(quitBattle); });
    menu.OnDestroyCallback = WhileAlive([this] { TakeBackButton(); });
    UI().ActivateGUI("BattleMenuPopup", menu);
}

void BattleScreen::OnBattleMenuExit(bool quitBattle) {
    UpdateTimeScale();
    // On quitting, input is left disabled, so no card can be played while the forfeit is handled.
    if (!quitBattle) return EnableInput();
    PlayMusic(SoundId::MainMusic);
    battleManager->SendBattleEvent(BattlePhase::BATTLE_QUIT);
    battleManager->BattleMode().OnForfeit(*this);
}

// Sets the flag first, so a turn under way drops its animations, then returns that turn's task for
// the lock-out to wait on.
Task<> BattleScreen::OnCleanupForMaintenanceModeBegin() {
    skipCardPlayAnimations = true;
    return lastCardPlayTask;
}

void BattleScreen::GrantRewardsAndShowBattleFinishPopup() {
    Log::Info("[BattleScene] - GrantRewardsAndShowBattleFinishPopup");
    OverrideUIBackButton(true);
    GrantRewardsAndShowResults(battleManager);
}

void BattleScreen::LeaveBattle() {
    UnloadBattle();
}

// Shows the tutorial page for the current step, then advances the step. Every early return leaves
// the step as it was, so a card that cannot be pointed at does not use up its lesson.
void BattleScreen::ProgressNextStep() {
    TutorialManager& tutorial = TutorialManager::Instance();
    const Player& player = CurrentPlayer();
    // Falls back to default values when the player has no starter deck data.
    const StarterDeckInfo starterDeck = player.GetStarterDeckData() ? *player.GetStarterDeckData() : StarterDeckInfo();
    const Action next = WhileAlive([this] { ProgressNextStep(); });

    TutorialStep step{.FtueKey = TutorialManager::FTUEMainTutorial};
    switch (tutorial.MainTutorialCurrentStep()) {
        case MainTutorialStep::BattleChampionCardSelect_6:
            // This page has no continue callback, unlike the two below, which come back here for
            // the next step.
            step.Replacements = {{"name", battleManager->Opponent().Name}};
            if (!PointAt(battleHandView->GetCardView(starterDeck.TutorialCardPickTurn1),
                         starterDeck.TutorialCardPickTurn1, step)) {
                return;
            }
            PlaySound(SoundId::PoofAppear);
            break;
        case MainTutorialStep::BattleActionCardSelect_9:
            if (TutorialScreen::TryGetScreen()) TutorialScreen::RestoreHighlightedObjects();
            step.ContinueCallback = next;
            break;
        case MainTutorialStep::BattleActionCardSelect_10:
            step.Replacements = {{"ComboIcon", ComboIconOf(player.ThaumerType)}};
            if (!PointAt(battleHandView->GetCardView(starterDeck.TutorialCardPickTurn2),
                         starterDeck.TutorialCardPickTurn2, step)) {
                return;
            }
            step.ContinueCallback = next;
            break;
        // Nothing is shown for these steps, and reaching them here is no error.
        case MainTutorialStep::BattleActionCardPlay_11:
        case MainTutorialStep::BattleResultExit_15: return;
        default: return Log::Error("Invalid FTUE Step '{}' in Battle Screen!", tutorial.MainTutorialCurrentStep());
    }
    TutorialScreen::Show(std::move(step));
    tutorial.AdvanceFTUEStep();
}

// Shows nothing itself: the offer on screen counts as the lesson. It is ticked off only once the
// main tutorial is done.
void BattleScreen::ProgressMulliganTutorial() {
    TutorialManager& tutorial = TutorialManager::Instance();
    if (tutorial.MainTutorialCurrentStep() == MainTutorialStep::DONE &&
        tutorial.MulliganTutorialCurrentStep() != TutorialManager::FTUEStepsCompleted) {
        tutorial.SetMulliganTutorialCurrentStep(TutorialManager::FTUEStepsCompleted);
    }
}

BattleCombatantHUD& BattleScreen::HUD(bool isPlayer) const {
    // Valid once Bind has filled the views, which both HUDs of every battle rely on.
    return *(isPlayer ? playerCombatantHUD : opponentCombatantHUD);
}

CardBattleView& BattleScreen::VSCard(bool isPlayer) const {
    return isPlayer ? battleVSCards->CardLeft() : battleVSCards->CardRight();
}

BattleHandView& BattleScreen::Hand() const {
    return *battleHandView;
}

Ref<IBattleCombatantHUD> BattleScreen::HUDOf(bool isPlayer) const {
    return &HUD(isPlayer);
}

Ref<IBattleCardView> BattleScreen::CardViewOf(bool isPlayer) const {
    return &VSCard(isPlayer);
}

Task<> BattleScreen::PlayCardRevealAsync(bool forPlayer) {
    // The revealed card is the point of this power, so the overlay does not wait for the reveal to end.
    thaumerPowersView->FadeOutPowersOverlay();
    return battleVSCards->PlayCardRevealAsync(forPlayer);
}

}  // namespace Halvery::ThaumerCore::Battle
