/*
 * Rates the plays that a hand allows and picks one, for the opponent and as a suggestion to the
 * player. For the opponent, GetRankedCardPlays scores single cards and combos, with offsets that
 * put kinds of play into bands, and SelectCardPlays sorts them and weighs orbs and turn.
 * BestAffordablePlay reads the kind of a play back from its score, so offsets and thresholds
 * belong together. SelectBestCardPlay goes its own way and compares candidates by several criteria
 * in turn, without these scores.
 */
#include "battle/rules/card_play_evaluator.hpp"

#include <algorithm>
#include <optional>

#include "battle/rules/battle_manager.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/core/random.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

using Evaluator = VTRCardPlayEvaluator;

constexpr int DiamondFusionOrbs = 5;
constexpr int GoldFusionOrbs = 3;
/// Before this turn the opponent would rather save up for a top fusion than spend on a lesser one.
constexpr int FirstSpendingTurn = 4;

// A card that can go into combos scores its bare power. With a power of 12, an unfused final form
// gets 112, a gold fusion 312 and a diamond fusion 412. The bands stay apart only while the power
// is below 100.
int ScoreAlone(const Combatant& side, const CardPtr& card) {
    if (ComboManager::Instance().CardCanBeUsedInCombo(card)) return card->TotalPower();
    if (!card->IsFused()) return card->TotalPower() + Evaluator::FinalFormOffset;
    const auto playType = card->IsFinalFormCard() ? BattlePlayType::FinalFormCard : BattlePlayType::SingleComboCard;
    const bool isTop = side.GetOrbCostOfPlay(card, playType) == DiamondFusionOrbs;
    return card->TotalPower() + (isTop ? Evaluator::DiamondFusionOffset : Evaluator::GoldFusionOffset);
}

std::optional<int> ScoreCombo(const CardPtr& card, const CardPtr& partner, const LearnedComboTable* learned) {
    if (!AlchemyCard::CanTypesCombo(card->CardType, partner->CardType)) return std::nullopt;
    // With a table, a combo must be listed under the first card's name; a missing entry counts as
    // not learned.
    if (learned) {
        const auto* partners = learned->Find(card->CardName());
        if (!partners || !partners->ValueOr(partner->CardName())) return std::nullopt;
    }
    const auto name = ComboManager::Instance().FindResultFromCombination(card, partner);
    if (!name) {
        if (learned) Log::Error("Combo learned but not found for {} + {}", card->CardName(), partner->CardName());
        return std::nullopt;
    }
    AlchemyCard result(*name);
    // Two onyx cards raise the result to onyx, a single one to diamond. This comes before the
    // power is read, so the score includes the boost.
    if (card->IsRarityOnyx() && partner->IsRarityOnyx()) {
        result.BoostToOnyx(true);
    } else if (card->IsRarityOnyx() || partner->IsRarityOnyx()) {
        result.BoostToDiamond();
    }
    return result.TotalPower() + Evaluator::ComboOffset;
}

// Needs a sorted list with at least one play. Take 3 orbs on turn 2 and scores of 412, 315 and
// 110: the first is too dear, the second is kept as a choice, and the third, being below the combo
// band, lets that choice win. Were the third a combo at 220, the combo would be returned instead.
// From turn 4 the 315 is taken at once.
CardPlay BestAffordablePlay(const RankedCardPlays& bestFirst, int orbs, int turnCount) {
    std::optional<CardPlay> choice;
    bool missedTopFusion = false;
    for (const auto& [score, play] : bestFirst) {
        if (score >= Evaluator::DiamondFusionOffset) {
            if (orbs >= DiamondFusionOrbs) return play;
            missedTopFusion = true;
        } else if (score >= Evaluator::GoldFusionOffset) {
            if (orbs < GoldFusionOrbs) continue;
            if (!missedTopFusion || turnCount >= FirstSpendingTurn) return play;
            choice = play;
        } else {
            return score >= Evaluator::ComboOffset ? play : choice.value_or(play);
        }
    }
    // Reached when the list holds nothing but fusions. If none can be paid for, the best one is
    // returned all the same, and the card is then played without its fusion.
    return choice.value_or(bestFirst.front().Play);
}

struct Suggestion {
    CardPlay Play;
    CardPtr Result;

    bool IsCombo() const { return Play.Second != CardPlay::NoCard; }
};

std::vector<Suggestion> ListSuggestions(const CardList& cards) {
    const int count = static_cast<int>(cards.size());
    std::vector<Suggestion> suggestions;
    for (int i = 0; i < count; ++i) suggestions.push_back({{i}, cards[i]});

    const ComboManager& combos = ComboManager::Instance();
    // Pairs are listed with the champion first, and only where the combo exists and is unlocked.
    // Single cards come before them, with the card itself as the result.
    for (int hero = 0; hero < count; ++hero) {
        for (int action = 0; action < count; ++action) {
            if (!cards[hero]->IsChampionCard() || !cards[action]->IsActionCard()) continue;
            const ComboInfo* combo = combos.FindComboFromCards(cards[hero], cards[action]);
            if (!combo || !combos.IsComboUnlocked(*combo)) continue;
            suggestions.push_back(
                {{hero, action}, combos.CreateComboResultCard(cards[hero], cards[action], combo->FinalFormCard)});
        }
    }
    return suggestions;
}

}  // namespace

RankedCardPlays VTRCardPlayEvaluator::GetRankedCardPlays(const Combatant& combatOpponent,
                                                         const LearnedComboTable* customLearnedCombos,
                                                         int comboChance) const {
    const CardList hand = combatOpponent.GetPlayableHand();
    // One roll decides for the whole hand, so a call rates either all possible combos or none. A
    // chance of 0 rules them out.
    const bool considersCombos = RulesRandom().Range(0, 100) < comboChance;
    RankedCardPlays plays;
    for (int i = 0; i < std::ssize(hand); ++i) {
        plays.push_back({ScoreAlone(combatOpponent, hand[i]), {i}});
        if (!considersCombos || hand[i]->IsFinalFormCard()) continue;
        for (int j = 0; j < std::ssize(hand); ++j) {
            if (j == i) continue;
            if (const auto score = ScoreCombo(hand[i], hand[j], customLearnedCombos)) plays.push_back({*score, {i, j}});
        }
    }
    return plays;
}

CardPlay VTRCardPlayEvaluator::SelectCardPlays(const BattleManager& battleManager, const Combatant& combatOpponent,
                                               RankedCardPlays rankedPlays, int aiLogicLevel) const {
    if (rankedPlays.empty()) return {};
    std::ranges::stable_sort(rankedPlays, {}, &RankedCardPlay::Score);
    // A stable ascending sort turned round puts the later of two equal scores first; a stable
    // descending sort would put the earlier one there.
    std::ranges::reverse(rankedPlays);

    const int level = aiLogicLevel == 1 ? RulesRandom().Range(1, 3) : aiLogicLevel;
    // Level 0 gives -1 and is raised to 0; level 5 with three plays gives 4 and is cut to 2, the
    // worst play. Any position but 0 is returned without a look at orbs or turn.
    const int position = std::clamp(level - 1, 0, static_cast<int>(rankedPlays.size()) - 1);
    if (position > 0) return rankedPlays[position].Play;
    return BestAffordablePlay(rankedPlays, combatOpponent.ComboCount(), battleManager.TurnCount());
}

CardPlay VTRCardPlayEvaluator::SelectBestCardPlay(const CardList& cards, int orbs) const {
    const auto merit = [&](const Suggestion& suggestion) {
        const AlchemyCard& result = *suggestion.Result;
        const bool isAffordable = orbs > 0 && orbs >= AlchemyCard::GetOrbCostFromRarity(result.RarityIndex());
        const bool isPowerPlay = result.IsFinalFormCard() && (suggestion.IsCombo() || isAffordable);
        // Compared from left to right, so the score decides only between plays equal in all else.
        // With no final form involved, a combo scoring 20 beats a single card scoring 35. Rarity
        // is blanked for other plays, so that it cannot outrank a combo there.
        return std::tuple(isPowerPlay, isPowerPlay ? result.RarityIndex() : 0, suggestion.IsCombo(),
                          ComputeCardScore(result));
    };
    const std::vector<Suggestion> suggestions = ListSuggestions(cards);
    return suggestions.empty() ? CardPlay{} : std::ranges::max_element(suggestions, {}, merit)->Play;
}

int VTRCardPlayEvaluator::ComputeCardScore(const AlchemyCard& card) {
    return card.GetAttackModifiedByStatusEffects() + card.GetDefenseModifiedByStatusEffects();
}

}  // namespace Halvery::ThaumerCore::Battle
