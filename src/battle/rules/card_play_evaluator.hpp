#pragma once

#include <string>
#include <vector>

#include "battle/rules/battle_fwd.hpp"
#include "cards/model/card_fwd.hpp"
#include "engine/core/ordered_map.hpp"

namespace Halvery::ThaumerCore::Battle {

/// One card, or the two of a combo, by position.
struct CardPlay {
    static constexpr int NoCard = -1;

    int First = NoCard;
    int Second = NoCard;

    bool operator==(const CardPlay&) const = default;
};

struct RankedCardPlay {
    int Score = 0;
    CardPlay Play;
};

/// In the order they were found; of two equal scores the later ranks higher.
using RankedCardPlays = std::vector<RankedCardPlay>;

/// By card name, then by its partner's.
using LearnedComboTable = OrderedMap<std::string, OrderedMap<std::string, bool>>;

class ICardPlayEvaluator {
public:
    virtual ~ICardPlayEvaluator() = default;

    /// Positions are in the playable hand. Without a table of learned combos, every combo is known.
    virtual RankedCardPlays GetRankedCardPlays(const Combatant& combatOpponent,
                                               const LearnedComboTable* customLearnedCombos, int comboChance) const = 0;
    /// Level 0 aims at the best play, level 1 at one of the best two, level 2 at the second, and so on.
    virtual CardPlay SelectCardPlays(const BattleManager& battleManager, const Combatant& combatOpponent,
                                     RankedCardPlays rankedPlays, int aiLogicLevel) const = 0;
    /// The play to suggest to the player, as positions in `cards`.
    virtual CardPlay SelectBestCardPlay(const CardList& cards, int orbs) const = 0;
};

class VTRCardPlayEvaluator : public ICardPlayEvaluator {
public:
    /// Added to a score, these sort plays into bands.
    static constexpr int DiamondFusionOffset = 400;
    static constexpr int GoldFusionOffset = 300;
    static constexpr int ComboOffset = 200;
    static constexpr int FinalFormOffset = 100;

    RankedCardPlays GetRankedCardPlays(const Combatant& combatOpponent, const LearnedComboTable* customLearnedCombos,
                                       int comboChance) const override;
    CardPlay SelectCardPlays(const BattleManager& battleManager, const Combatant& combatOpponent,
                             RankedCardPlays rankedPlays, int aiLogicLevel) const override;
    CardPlay SelectBestCardPlay(const CardList& cards, int orbs) const override;

    static int ComputeCardScore(const AlchemyCard& card);
};

}  // namespace Halvery::ThaumerCore::Battle
