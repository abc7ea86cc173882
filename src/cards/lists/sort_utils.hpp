/*
 * Declares the card orders and the template they are built on. An order supplies a function that
 * gives a comparable key for a card, and SortedBy does the rest without changing the input list.
 * Orders that depend on the player take one as a parameter, except ToSortedCollection and
 * SortedByBestUpgradeSuggestion, which fetch the current player themselves.
 */
#pragma once

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "cards/combos/combo_info.hpp"
#include "cards/lists/list_settings.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel {

// SortedByResearchCombo uses these values as its first key, so their declaration order is the
// display order.
NAMED_ENUM(ResearchSortPriority, UntestedComboPriority, LowLevelComboPriority, LearnedComboPriority,
           InvalidComboPriority);

/// Every order is stable and gives a new list.
namespace SortUtils {

/// Ascending by `keyOf(card)`, which is asked once for each card.
CardList SortedBy(const CardList& cards, auto keyOf) {
    // `decltype` does not evaluate its operand, so naming `front()` is fine even for an empty
    // list.
    std::vector<decltype(keyOf(cards.front()))> keys;
    keys.reserve(cards.size());
    // Keys may need lowered names or player lookups, so they are built up front rather than in
    // every comparison.
    for (const CardPtr& card : cards) keys.push_back(keyOf(card));
    // Sorts positions instead of cards, so that keys and cards stay aligned. Keys 2, 1, 2 give the
    // order 1, 0, 2: the two equal keys keep their input order.
    std::vector<std::size_t> order(cards.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](std::size_t left, std::size_t right) { return keys[left] < keys[right]; });
    CardList sorted;
    sorted.reserve(cards.size());
    for (const std::size_t index : order) sorted.push_back(cards[index]);
    return sorted;
}

/// The loaded player serves the orders that need one.
CardList ToSortedCollection(const CardList& cards, SortTypes sortType,
                            SortAndFilterScreenTypes screenType = SortAndFilterScreenTypes::Default);
CardList SortedByDefault(const CardList& cards, SortAndFilterScreenTypes screenType, const Player& player);

CardList SortedByAlpha(const CardList& cards);
CardList SortedByAlphaDescending(const CardList& cards);
CardList SortedByNewest(const CardList& cards, const Player& player);
CardList SortedByOldest(const CardList& cards, const Player& player);
CardList SortedByRarityAscending(const CardList& cards);
CardList SortedByRarityDescending(const CardList& cards);
CardList SortedByInCurrentDeck(const CardList& cards, const Player& player);
CardList SortedByLevel(const CardList& cards, const Player& player);
CardList SortedByAttack(const CardList& cards);
CardList SortedByDefense(const CardList& cards);
// The types are listed in display order; the defaults match SortTypes::ChampionCards.
CardList SortedByCardType(const CardList& cards, AlchemyCardType type1 = AlchemyCardType::Hero,
                          AlchemyCardType type2 = AlchemyCardType::Action,
                          AlchemyCardType type3 = AlchemyCardType::FinalForm);
CardList SortedByTotalPower(const CardList& cards);
CardList SortedByEditDeckDefault(const CardList& cards);
CardList SortedByLibraryDefault(const CardList& cards);
CardList SortedByUpgradeDefault(const CardList& cards, const Player& player);
CardList SortedByRecycleDefault(const CardList& cards, const Player& player);
CardList SortedByResearchDefault(const CardList& cards);
CardList SortedByResearchCombo(const CardList& cards);
CardList SortedByBestUpgradeSuggestion(const CardList& cards);
CardList SortedByBestOptimizeSuggestion(const CardList& cards);

std::string GetSortName(const CardPtr& card);
bool IsUpgradable(const CardPtr& card, const Player& player);
bool IsUnlocked(const CardPtr& card, const Player& player);
// The result depends on the copies in the player's library, so it changes as cards are gained,
// lost or levelled.
int GetComboPower(const ComboInfo& combo, const Player& player);
ResearchSortPriority GetComboResearchPriority(const CardPtr& card1, const CardPtr& card2);

}  // namespace SortUtils
}  // namespace Halvery::Vantrel
