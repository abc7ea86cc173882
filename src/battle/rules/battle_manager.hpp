#pragma once

#include <memory>
#include <string>

#include "adventure/adventure_progress.hpp"
#include "battle/rules/battle_mode.hpp"
#include "battle/rules/combatant.hpp"
#include "engine/core/no_copies.hpp"

namespace Halvery::Vantrel {

struct BattleExperience {
    int BaseExperience = 0;
    int TotalExperience = 0;
    int BonusExperience = 0;
};

/// The rule state of one battle. It has no turn loop: the battle screen calls it step by step.
class BattleManager : public Object, private Engine::NoCopies {
public:
    using Usage = OrderedMap<std::string, int>;

    static constexpr const char* LogTag = "[BattleManager]";
    static constexpr const char* PlayerThaumerAbilityAnimation = "PlayerThaumerAbility";
    static constexpr const char* OpponentThaumerAbilityAnimation = "OpponentThaumerAbility";

    /// Sets the battle up. Without a player, it is the loaded one's.
    BattleManager(std::shared_ptr<Battle::BattleMode> mode, PelkAdventureProgressIdentifier progressId,
                  PlayerPtr playerData = {});
    explicit BattleManager(std::shared_ptr<Battle::BattleMode> mode, PlayerPtr playerData = {});

    /// The one that was made last, while it lives.
    static Ref<BattleManager> Instance();

    Combatant CombatPlayer;
    Combatant CombatOpponent;
    /// Empty outside the adventure map.
    PelkAdventureProgressIdentifier ProgressId;
    /// The battleground in force, or null.
    const Vantrel::BattleEffectConfig* BattleEffectConfig = nullptr;
    bool TutorialMode = false;
    bool MulliganShown = false;
    CardList LobotomizedCards;

    bool GameOver = false;
    ResultTags Result = ResultTags::Lost;
    std::string TextOutcome;
    JsonObject RewardDict;
    /// Seconds since 1970; once the battle is over, its length in seconds.
    double BattleStartTime = 0;
    std::string BattleGUID;

    int ComboCount = 0;
    int NonComboCount = 0;
    int FinalFormCount = 0;
    /// Combos in a row.
    int PlayerComboTitleCount = 0;
    int OpponentNonComboCount = 0;
    int DeadHandCount = 0;
    int PlayerOrbsGained = 0;
    int OpponentOrbsGained = 0;
    int PlayerOrbsConsumed = 0;
    int OpponentOrbsConsumed = 0;
    Usage PlayerFusionUsage;
    Usage OpponentFusionUsage;
    Usage PlayerComboRarityUsage;
    Usage OpponentComboRarityUsage;
    Usage PlayerFinalFormRarityUsage;
    Usage OpponentFinalFormRarityUsage;

    Battle::BattleMode& BattleMode() const { return *battleMode; }
    Models::Player& Player() const { return *player; }
    BaseOpponent& Opponent() const { return *battleMode->Opponent; }
    Combatant& Side(bool isPlayer) { return isPlayer ? CombatPlayer : CombatOpponent; }
    std::string BattleModeName() const { return battleMode->GetGameModeName(); }
    const JsonObject& Rewards() const { return rewards; }
    int TurnCount() const { return NonComboCount + FinalFormCount + ComboCount; }
    bool DidRedraw() const { return didRedraw; }

    bool IsAdventure() const { return battleMode->GetBattleType() == BattleType::Adventure; }
    bool IsPVP() const { return battleMode->GetBattleType() == BattleType::Arena; }
    bool IsHeroicBattle() const { return battleMode->GetBattleType() == BattleType::Heroic; }
    bool IsGoblinBattle() const { return battleMode->GetBattleType() == BattleType::Goblin; }
    bool IsPortalBattle() const { return battleMode->GetBattleType() == BattleType::Portal; }
    bool IsPVPRegularMatch() const { return IsPVP() && !battleMode->IsDirectChallenge(); }
    bool IsPVPDirectChallenge() const { return IsPVP() && battleMode->IsDirectChallenge(); }
    bool IsTestBattle() const { return battleMode->IsTestBattle; }
    bool IsTutorialBattle() const;

    /// Deals the first hand. When a side then has nothing to play the battle is already over: look at `GameOver`
    /// before the first turn.
    void StartGame();
    /// Gives each side its own instance of the battleground's effects.
    void ApplyBattlegroundEffects();
    void CheckNewUserFlow();
    void EmptyPlayerHand();
    /// The mulligan.
    void RedrawCardsOnStart();
    /// The caller charges the orbs.
    void RedrawCardsOnDeadHand();

    /// Plays the player's hand cards at these positions (-1 for none), then makes the opponent's move. Without
    /// `allowFusion` a final form is played without paying for its power.
    void PlayCards(int index1, int index2, bool allowFusion);
    void MovePlayerPlayedCard(const CardPtr& card);
    /// Both answer the damage that reached health.
    int ApplyPlayerDamageToOpponent();
    int ApplyOpponentDamageToPlayer();
    /// Answers the name of the performer's class power.
    std::string PerformPVPPower(Combatant& performer, Combatant& receiver);

    void ConcludeBattleChecks(bool shouldCheckForUnplayableHand);
    void ConcludeBattleByDeathCheck(bool shouldCheckForUnplayableHand);
    void ConcludeBattleByRemainingHealthCheck(bool shouldCheckForUnplayableHand);
    void BreakTiesByHealth();
    /// Only the first call counts.
    void ConcludeBattle(ResultTags result);
    /// Turns `BattleStartTime` into the battle's length.
    void RecordBattleLength();

    BattleExperience GetBattleExperience() const;
    /// None, with a warning, when there is no such background.
    Sprite GetBackgroundForBattle() const;
    void SendBattleEvent(BattlePhase phase);
    void UpdateCravelContextStatusEffects() const;

private:
    void Initialize();
    void SetUpOpponent();
    void SetUpPlayer(CardList attackDeck);
    void PlayCombo(const CardPtr& card1, const CardPtr& card2);
    void PlaySingleCard(const CardPtr& card, bool allowFusion);
    void PlayFinalForm(bool allowFusion);
    ResultTags ResultByHealth() const;
    void ConcludeWhenASideIsOut(bool shouldCheckForUnplayableHand, ResultTags resultWhenBothAre);
    ResultTags ApplyTiebreaker(ResultTags result) const;
    void ApplyConclusionSideEffects(ResultTags result);

    std::shared_ptr<Battle::BattleMode> battleMode;
    PlayerPtr player;
    JsonObject rewards;
    bool didRedraw = false;
};

}  // namespace Halvery::Vantrel
