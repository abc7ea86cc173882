/*
 * Declares the screen that stands between the battle rules and the views. Views are filled in by
 * Bind, but the manager and the skipper exist only after Initialize, so most accessors must not be
 * called earlier. Rules reach the screen through the IBattleScreen overrides, while scene code
 * uses the concrete accessors, where true means the player's side and false the opponent's. Longer
 * steps return tasks, so that a caller can wait for one before it starts the next.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "battle/rules/battle_manager.hpp"
#include "battle/rules/powers/power_activation_parameters.hpp"
#include "battle/scene/animation_skipper.hpp"
#include "framework/animation/tween_utils.hpp"
#include "framework/base_component.hpp"

namespace Engine {
// Declared without its header because the screen only holds references to emitters; code that
// calls into one needs the full type.
class ParticleEmitter;
}

namespace Halvery::Vantrel {
class BattlePowerEffect;
}

namespace Halvery::ThaumerCore::Battle {

class BattleDiscardHandView;
class BattleLobotomizerView;
class BattleThaumerPowersView;
// An enum declared this way has int as its underlying type, so the full definition must keep to
// that.
enum class BattleFX;
// Incomplete here, which is enough to declare a function that returns it. Code that defines or
// calls that function needs the full definition.
struct StatusEffectAnimationContext;

/// The controller of the battle scene: it calls the rules step by step and has the views show each step.
/// battle_screen.cpp opens and closes a battle, turn_sequencer.cpp plays a turn, power_sequences.cpp its powers.
class BattleScreen : public BaseComponent, public IBattleScreen {
public:
    // Used to load the scene, to check that it is active and to unload it, so it must match the
    // name of the scene itself.
    static constexpr const char* SCENE_NAME = "BattleScene";

    /// The screen of the battle that has been set up, if any.
    static Ref<BattleScreen> Current();

    // Dereferences the pointer without a check, as do the two accessors below, so it needs a
    // screen that has been initialized.
    BattleManager& GetBattleManager() const override { return *battleManager; }
    Combatant& CombatPlayer() const { return battleManager->CombatPlayer; }
    Combatant& CombatOpponent() const { return battleManager->CombatOpponent; }
    BattleCombatantHUD& HUD(bool isPlayer) const;
    CardBattleView& VSCard(bool isPlayer) const;
    BattleCombatantHUD& PlayerCombatantHUD() const { return HUD(true); }
    BattleCombatantHUD& OpponentCombatantHUD() const { return HUD(false); }
    /// The clashing cards: the player's on the left.
    CardBattleView& PlayerCardView() const { return VSCard(true); }
    CardBattleView& OpponentCardView() const { return VSCard(false); }
    BattleHandView& Hand() const;
    // Empty until Initialize has made the skipper.
    Ref<IBattleAnimationSkipper> Skipper() const { return battleAnimationSkipper; }

    Ref<IBattleCombatantHUD> HUDOf(bool isPlayer) const override;
    Ref<IBattleCardView> CardViewOf(bool isPlayer) const override;
    Task<> PlayCardRevealAsync(bool forPlayer) override;
    void GrantRewardsAndShowBattleFinishPopup() override;
    void LeaveBattle() override;

    // Enabling passes on the feature flag, not true, so in a battle without tap-to-skip the
    // skipper stays off and callers need not ask.
    void EnableAnimationSkipperInput() { battleAnimationSkipper->SetEnabled(isBattleAnimationSkipperFeatureActive); }
    void DisableAnimationSkipperInput() { battleAnimationSkipper->SetEnabled(false); }
    // Update calls this on a screen press without looking at the input state; whether skipping is
    // on is kept in the skipper.
    void SkipBattleAnimationSegment() { battleAnimationSkipper->SkipAllActiveAnimations(); }
    // Stores the speed and passes it to the views and emitters, so all of them must be bound by
    // then.
    void SetBattleSpeed(float speed);
    // The returned task is that of the last card play, so waiting for it lets a turn under way
    // finish first.
    Task<> OnCleanupForMaintenanceModeBegin();

    Task<> ActivateHUDEffectSequence(bool isPlayer, const std::string& animationStateName);
    Task<> ActivateVSCardEffectSequence(bool isPlayer, const std::string& animationStateName);
    Task<> HandleIncomingDamageAlteringPowerEffectsToCombatant(Ref<Combatant> combatant);
    /// No effect acts at that moment.
    Task<> HandleJustImpactEffectsToCombatant(const Combatant&) { return {}; }
    Task<> AnimateRemovedStatusEffectsOnBothHUDs();
    Task<> MoveAdditionalCardsToHandFromPowers(Ref<Combatant> combatant);
    StatusEffectAnimationContext CreateStatusEffectIconAnimationContext(bool isPlayer);
    /// The look of a class ability.
    void ActivateThaumerAbility(ThaumerType thaumerType, BattleCombatantHUD& attacker, BattleCombatantHUD& defender);

private:
    void Bind(Binder& bind) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void OnTopSceneChanged(const Ref<Scene>& scene);
    // Runs once per screen; OnTopSceneChanged guards it by checking for a manager.
    void Initialize(BattleManagerPtr manager);
    void PrewarmLobotomizerCards() const;
    Task<> OnStartPopupExit();
    void OnKeepHandButtonClicked();
    void OnRedrawHandButtonClicked();
    Task<> RedrawOpeningHand();
    Task<> OnDrawCompletedTask(bool isFromRedraw);
    Task<> DrawWholeHand(bool firstDraw);
    void EnableInput();
    void DisableInput();
    // The flag speaks for the battle: true makes the battle ignore the button and the UI listen to
    // it.
    void OverrideUIBackButton(bool ignoreInBattle);
    /// For when a popup of the battle is gone.
    void TakeBackButton();
    void UpdateTimeScale();
    void RefreshUI();
    void RefreshStatusEffects();
    Task<> OpenGlossary();
    void OpenBattleMenu();
    void OnBattleMenuExit(bool quitBattle);
    void ProgressNextStep();
    void ProgressMulliganTutorial();

    // Given to the hand view by EnableInput as the handler for a pressed card; the index is a
    // place in the hand.
    void PickCard(int cardIndex);
    void CancelPlay();
    Task<> PlayCards(int cardIndex1, int cardIndex2, bool allowFusion);
    Task<> PlayCardsTask(int cardIndex1, int cardIndex2, bool allowFusion);
    Task<> EnterCards(int cardIndex1, int cardIndex2, bool allowFusion);
    Task<> PlayPreDamagePhase();
    Task<> PlayClash();
    Task<> PlayPostDamagePhase();
    Task<> LetCardsLeave();
    // The flag is a const getter of the clashing cards, passed as a member pointer so that one
    // function can serve several conditions.
    Task<> WaitForCards(bool (BattleVSCards::*flag)() const, std::string id, Seconds nominalTime);
    Routine WaitForWhileLoopTimerTask(std::string id, Seconds waitTime);
    void ShowHit(bool playerAttacks);
    Tween ThrowAtHUD(BattleFX projectile, Vec3 origin, BattleCombatantHUD& target);
    Task<> AnimateRemovedStatusEffectsAfter(Task<> previous);
    Task<> PromptForDiscard();
    void PickCardToDiscard(int cardIndex);
    int DiscardPicksLeft() const;
    Task<> RefillHands();
    void MakeRoomInHand(int additionalCards, int drawnCards);
    Task<> DrawNewCards();
    void HandleDeadHandFeedback();
    void OnKeepDeadHandButtonClicked();
    Task<> OnRedrawDeadHandButtonClicked();

    Task<> ActivatePowersSequence(PowerActivationParameters parameters);
    Task<> ActivatePowerEffectSequence(PowerActivationParameters parameters, std::shared_ptr<BattlePowerEffect> effect);
    Task<> ActivateStatusEffectSequence(PowerActivationParameters parameters, StatusEffectPtr effect);
    Task<> HandleConflictPowerEffects(EffectActivationPoint point);
    // The two conflict phases share one function and differ only in the activation point they
    // pass.
    Task<> HandlePreConflictPowerEffects() { return HandleConflictPowerEffects(EffectActivationPoint::PreConflict); }
    Task<> HandlePostConflictPowerEffects() { return HandleConflictPowerEffects(EffectActivationPoint::PostConflict); }
    Task<> HandleStartOfNewTurnPowerEffects(bool isFromRedraw);
    Task<> RetireIfExpired(bool isPlayer, StatusEffectPtr effect);
    void PrepareViewsFor(const PowerActivationParameters& parameters);
    PowerParameters BaseParameters(bool isPlayer, PowerResolveStep step) const;
    void ActivateCurrentPower(bool forPlayer);
    void ActivatePlayerThaumerAbility();
    void ActivateOpponentThaumerAbility();
    void ThaumerAbilityCompleted();

    // The views from here on are filled by Bind from the ids in the layout and are null before it.
    Ref<Image> background;
    Ref<Node> introOverlay, confirmHandContainer, deadHandContainer, cardDrawReferencePoint;
    Ref<Button> redrawDeadHandButton, menuButton, glossaryButton;
    Ref<Label> redrawDeadHandPrice;
    Ref<CanvasGroup> deadHandCanvasGroup;
    Ref<BattleDiscardHandView> discardHandView;
    Ref<BattleHandView> battleHandView;
    Ref<BattleVSCards> battleVSCards;
    Ref<BattleCombatantHUD> playerCombatantHUD, opponentCombatantHUD;
    Ref<BattleThaumerPowersView> thaumerPowersView;
    Ref<BattleLobotomizerView> lobotomizerView;
    SimpleTweenConfig scaleOutDeadHandPrompTweenConfig, projectileMovementTweenConfig, projectileFadeOutTweenConfig;

    // Null until Initialize, and used as the sign that the screen is set up: Update does nothing
    // without it and OnTopSceneChanged does nothing with it.
    BattleManagerPtr battleManager;
    // Shared, as animations may still hold it when the screen goes; OnDestroy marks it destroyed
    // so that they can tell.
    std::shared_ptr<IBattleAnimationSkipper> battleAnimationSkipper;
    // Collected once in Initialize. Emitters added later are not in it and do not follow the
    // battle speed.
    std::vector<Ref<ParticleEmitter>> battleParticleSystems;
    std::optional<SkippableSection> projectileSection;
    // Handed to the maintenance clean-up, which waits for it before the battle is left.
    Task<> lastCardPlayTask;
    ActivatedPower currentActivatedPower = ActivatedPower::None;
    std::optional<PowerActivationParameters> currentActivatedPowerParameters;
    // Stays at 1 until Initialize reads the player's choice. Change it through SetBattleSpeed, or
    // the views keep the old speed.
    float battleSpeed = 1;
    bool currentPowerIsEffect = false;
    /// Ends by laying the icons out afresh.
    Task<> lastRemovalAnimation;
    // Decided once in Initialize and then fixed for the battle.
    bool isBattleAnimationSkipperFeatureActive = false;
    bool isInputEnabled = false;
    // Starts true because the start popup comes first; the battle takes the button when that popup
    // is destroyed.
    bool ignoreBackButton = true;
    /// Maintenance has begun: the turn is finished without its animations.
    bool skipCardPlayAnimations = false;
};

}  // namespace Halvery::ThaumerCore::Battle
