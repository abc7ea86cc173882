/*
 * Gives tests a battle whose decks, rules and next moves they set by hand. A test edits the shared
 * game data and the opponent first, then calls NewBattle, which builds a fresh mode, battle and
 * turn driver in that order. The opponent's moves travel through the mode's NextMove: PlayTurn
 * stores one there, and the evaluator inside the mode hands it over when it is asked for a choice.
 * Until NewBattle has run, battle and driver are null, so Side, Pick, PlayTurn and Fire must come
 * after it.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "battle/rules/power_info.hpp"
#include "cards/model/card_info.hpp"
#include "engine/core/random.hpp"
#include "support/game/player_fixture.hpp"
#include "support/game/turn_driver.hpp"

namespace Halvery::Vantrel {

class SparringOpponent : public BaseOpponent {
public:
    int Experience = 0;
    OpponentProfile Profile;

    int GetStartingHealth() const override { return 40; }
    int GetCardLevel() const override { return EntryOr(CardLevel, 0, 1); }
    int GetExpReward() const override { return Experience; }
    OpponentProfile GetProfile() const override { return Profile; }
};

/// A mode with nothing of its own, whose opponent can be told its next move.
class SparringMode : public BattleMode {
public:
    explicit SparringMode(std::shared_ptr<BaseOpponent> opponent) : BattleMode(std::move(opponent), true) {
        cardPlayEvaluator = std::make_unique<Evaluator>(NextMove);
    }

    // Used once: the evaluator takes the move and empties this, so the next choice falls to
    // VTRCardPlayEvaluator unless a test sets it again.
    std::optional<CardPlay> NextMove;
    const BattleEffectConfig* OwnConfig = nullptr;
    bool Infinite = false;
    int Conclusions = 0;

    BattleType GetBattleType() const override { return BattleType::Arena; }
    DeckSelectGameMode DeckGameMode() const override { return DeckSelectGameMode::Arena; }
    std::string GetGameFeature() const override { return "Sparring"; }
    // Together with the Arena type above and the key below, season 2 and round 5 are what the
    // schedule tests match their entries against, so changing one changes which entries apply.
    int ModeSeasonNumber() const override { return 2; }
    int ModeRoundNumber() const override { return 5; }
    std::string ModeEventKey() const override { return "Fair"; }
    bool IsInfiniteDeck() const override { return Infinite; }
    const BattleEffectConfig* GetNonScheduledBattleEffectConfig() const override { return OwnConfig; }
    JsonObject OnConclude() override {
        ++Conclusions;
        return {{"Coins", 7}};
    }

private:
    struct Evaluator : VTRCardPlayEvaluator {
        explicit Evaluator(std::optional<CardPlay>& nextMove) : NextMove(nextMove) {}

        CardPlay SelectCardPlays(const BattleManager& battle, const Combatant& side, RankedCardPlays plays,
                                 int level) const override {
            if (NextMove) return *std::exchange(NextMove, std::nullopt);
            return VTRCardPlayEvaluator::SelectCardPlays(battle, side, std::move(plays), level);
        }

        // Refers to the mode's own field, so a move set after construction is still seen.
        std::optional<CardPlay>& NextMove;
    };
};

class BattleFixture : public PlayerFixture {
protected:
    using Names = std::vector<std::string>;

    /// Knight + Axe make the Raider (10/6), Witch + Magic the Oracle (8/4). Levels add nothing to a card, every card
    /// is fused at rank 1, and played cards leave the battle.
    void UsePlainRules() {
        UseSmallCatalogue();
        Definition("Raider").Defense = 6;
        Definition("Oracle").Attack = 8;
        Definition("Oracle").Defense = 4;
        auto& levels = Rules().CardLevelSettings;
        levels.CardFusionLevels = {1};
        std::ranges::fill(levels.FinalFormRarityUpgradeBonus, 0);
        Rules().BattleReshuffleRule = PlayedCardRule::MoveAllToDiscard;
        Rules().FinalFormOrbCosts = {{"Common", 1}, {"Uncommon", 3}, {"Rare", 5}, {"Diamond", 5}, {"Onyx", 5}};
        Rules().StartingHealth = 40;
        player->Deck() = Cards(Names(8, "Axe"));
        opponent->Deck = Names(8, "Axe");
    }

    static SettingsData& Rules() { return GameData().Settings(); }
    static AlchemyCardInfo& Definition(const std::string& name) { return GameData().AlchemyCardData().at(name); }

    static CardList Cards(const Names& names) {
        CardList cards;
        for (const std::string& name : names) cards.push_back(Card(name));
        return cards;
    }

    /// `adjust` sees the mode before the battle is set up.
    void NewBattle(const std::function<void(SparringMode&)>& adjust = {}) {
        mode = std::make_shared<SparringMode>(opponent);
        if (adjust) adjust(*mode);
        battle = std::make_shared<BattleManager>(mode, player);
        driver = std::make_shared<TurnDriver>(battle);
    }

    Combatant& Side(bool isPlayer) { return battle->Side(isPlayer); }

    /// The first cards of those names.
    CardPlay Pick(bool isPlayer, const std::string& first, const std::string& second = {}) {
        // The index is that of the first match in the playable hand. A name that is not there
        // gives the hand's size, and the same name twice gives one index twice. In Knight, Axe,
        // Axe the names Axe and Knight give 1 and 0.
        const Names hand = NamesOf(Side(isPlayer).GetPlayableHand());
        const auto at = [&](const auto& name) {
            return static_cast<int>(std::ranges::find(hand, name) - hand.begin());
        };
        return {at(first), second.empty() ? CardPlay::NoCard : at(second)};
    }

    void PlayTurn(bool isPlayer, CardPlay ownMove, CardPlay rivalMove) {
        // The driver takes the player's move as an argument, while the opponent's waits in the
        // mode. With isPlayer false, ownMove is therefore the opponent's and rivalMove the
        // player's.
        mode->NextMove = isPlayer ? rivalMove : ownMove;
        driver->PlayTurn(isPlayer ? ownMove : rivalMove);
    }

    /// Fires a power at rank 1, whatever was played.
    ActivatedPower Fire(const std::string& power, bool isPlayer) {
        // The step follows the power's own IsPreConflict flag, so a power fires before or after
        // damage as its data says.
        const auto step = GameData().FusionData().at(power).IsPreConflict ? PowerResolveStep::PreDamage
                                                                          : PowerResolveStep::PostDamage;
        return driver->Activate({power, driver, isPlayer, true, step});
    }

    // Shared by successive battles of one test, so a changed deck or profile carries over to the
    // next NewBattle.
    std::shared_ptr<SparringOpponent> opponent = std::make_shared<SparringOpponent>();
    std::shared_ptr<SparringMode> mode;
    BattleManagerPtr battle;
    std::shared_ptr<TurnDriver> driver;
};

}  // namespace Halvery::Vantrel
