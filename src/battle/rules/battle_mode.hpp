#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "battle/rules/base_opponent.hpp"
#include "battle/rules/battle_rule_variants_manager.hpp"
#include "battle/rules/battle_types.hpp"
#include "battle/rules/card_play_evaluator.hpp"
#include "battle/rules/draw_rule.hpp"
#include "cards/model/card_utility.hpp"
#include "engine/core/json.hpp"
#include "engine/core/object.hpp"

namespace Halvery::ThaumerCore::Battle {

/// The rules in which game modes differ. One is made for each battle and handed to its `BattleManager`, which calls
/// `Initialize`, `GetAttackDeck` and `OnBattleSetup` in that order.
class BattleMode : public Object {
public:
    static constexpr int MaxHandSize = 5;
    static constexpr int MaxHandSizeWithAdditionalCards = 10;
    static constexpr int FlatComboPercentageIncrease = 4;

    struct ComboCounts {
        int Learned = 0;
        /// Not learned yet.
        int Possible = 0;
    };

    explicit BattleMode(std::shared_ptr<BaseOpponent> opponent, bool isTestBattle = false);

    std::shared_ptr<BaseOpponent> Opponent;
    int CardsToMax = 0;
    /// Sends no analytics, and leaves the tutorial and the shop alone.
    bool IsTestBattle = false;
    BattleRuleVariantsManager RuleVariantsManager;

    virtual BattleType GetBattleType() const = 0;
    virtual DeckSelectGameMode DeckGameMode() const = 0;
    virtual std::string GetGameFeature() const = 0;
    /// The class's name, which is the key of the per-mode settings.
    virtual std::string GetGameModeName() const;
    virtual std::string CurrencyType() const { return {}; }
    virtual int ModeSeasonNumber() const { return -1; }
    virtual int ModeRoundNumber() const { return -1; }
    virtual std::string ModeEventKey() const { return {}; }
    virtual bool IsInfiniteDeck() const { return false; }
    virtual bool IsOptimalMode() const { return false; }
    /// For an arena battle: a direct challenge rather than a regular match.
    virtual bool IsDirectChallenge() const { return false; }
    /// A key of "BattleBackgrounds": by the battle type, and for an adventure battle its location.
    virtual std::string GetBackgroundKey() const;
    /// Null when the schedule decides.
    virtual const BattleEffectConfig* GetNonScheduledBattleEffectConfig() const { return nullptr; }
    virtual bool IsScheduleActive(const BattleConfigSchedule& schedule) const;

    virtual void Initialize(BattleManager& manager);
    /// Shuffled copies, so that a battle never changes the player's own cards.
    virtual CardList GetAttackDeck();
    virtual void OnBattleSetup() { SetupBattle(true); }
    virtual void AdjustOpponentCardLevels(const CardList& cards);
    virtual void OnGameOpen() {}
    virtual void OnGameClose() {}
    virtual void OnGameStart() {}
    /// Counts the manager's `Result` and answers the rewards, under the reward keys of `Constants`.
    virtual JsonObject OnConclude() = 0;
    virtual void OnForfeit(IBattleScreen& battleScreen);
    /// The parameters of the "Battle" event.
    virtual JsonObject GetAnalytics(BattlePhase phase);

    virtual void GetOpponentCard() { GetOpponentBestCardPlayFromHand(0, nullptr, 100); }
    virtual void MoveOpponentPlayedCard(const CardPtr& card);
    virtual void RefillOpponentHand();
    /// Draws to the front of the player's hand, and no more than the pile holds.
    virtual void RefillHand(int amountToDraw, DrawStep drawStep);

    void SetupBattle(bool shuffle);
    void GetOpponentBestCardPlayFromHand(int aiLogicLevel, const LearnedComboTable* customLearnedCombos,
                                         int comboChance);
    /// The hint, as positions in the player's hand.
    CardPlay GetPlayerBestCardPlayFromHand() const;
    /// Null, with an error, when the two make no combo.
    static CardPtr GenerateComboCard(const CardPtr& card1, const CardPtr& card2);

    static ComboCounts GetComboCounts(const CardList& cards);
    int GetDeckComboCount() const;
    /// In orbs; -1 when the mode has no draw rule.
    int GetDeadHandRedrawCost() const;
    /// No learned combo, and no final form that the player can pay for.
    bool GetPlayerHasDeadHand() const;
    bool GetPlayerHasDeadHand(int learnedComboCount) const;
    void CheckForDeadHand();

    /// 0 when the key is missing or its value is no number.
    static int GetIntValue(const JsonObject& values, std::string_view key);

protected:
    /// New cards of the opponent's deck list, in order.
    CardList CreateOpponentDeck() const;

    Ref<BattleManager> battleManager;
    std::unique_ptr<ICardPlayEvaluator> cardPlayEvaluator;

private:
    const DrawRule* FindDrawRule() const;
    void PlayOpponentCombo(const CardPtr& card1, const CardPtr& card2);
    void PlayOpponentCard(const CardPtr& card);
};

}  // namespace Halvery::ThaumerCore::Battle
