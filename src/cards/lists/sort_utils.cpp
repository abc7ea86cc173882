/*
 * Orders card lists for the screens and rates cards and combos for those orders.
 * ToSortedCollection picks the order for a sort type, and its default type goes on to
 * SortedByDefault, which picks by screen. Each order describes a card as a tuple and leaves the
 * work to SortedBy: the first element decides, and later ones only break ties. Plain elements sort
 * ascending, with false before true, and those wrapped in Descending sort the other way. The
 * research orders also read ComboManager, so their result changes with the first card selected
 * there.
 */
#include "cards/lists/sort_utils.hpp"

#include <tuple>

#include "cards/combos/combo_manager.hpp"
#include "cards/model/card_info.hpp"
#include "engine/core/text.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

// Built on the first call and kept for the rest of the program, so callers may hold on to the
// reference.
const ScreensSortingData& ScreensSortingData::GetFailsafeSorting() {
    using enum SortTypes;
    static const ScreensSortingData failsafe{SortAndFilterScreenTypes::Default,
                                             {Alpha, AlphaDescending, Newest, Oldest, Rarity, InCurrentDeck, Default}};
    return failsafe;
}

namespace SortUtils {
namespace {

/// A sort key that puts larger values, and true, first.
template <class T>
struct Descending {
    T Value;

    // Swaps the two sides: Descending{5} compares as less than Descending{3}, because 3 is less
    // than 5, and so comes first in an ascending sort.
    auto operator<=>(const Descending& other) const { return other.Value <=> Value; }
    // A hand-written `<=>` does not bring `==` with it, so equality is asked for separately.
    bool operator==(const Descending&) const = default;
};

Descending<int> HighestLevel(const CardPtr& card) {
    return {card->CardLevel};
}
Descending<int> Rarest(const CardPtr& card) {
    return {card->RarityIndex()};
}

// For an unowned card IsUpgradable looks at the cost of level 1, so this tells whether the player
// could obtain the card now.
bool CanBeCrafted(const CardPtr& card, const Player& player) {
    return card->IsUnowned() && IsUpgradable(card, player);
}

bool IsInUse(const CardPtr& card, const Player& player) {
    return player.IsProtectedStarterCard(card) || player.DeckContainsAlchemyCard(card);
}

}  // namespace

// The player is fetched only inside the cases that need one, so orders such as Alpha or Attack
// work without it.
CardList ToSortedCollection(const CardList& cards, SortTypes sortType, SortAndFilterScreenTypes screenType) {
    using enum AlchemyCardType;
    switch (sortType) {
        case SortTypes::Default: return SortedByDefault(cards, screenType, CurrentPlayer());
        case SortTypes::Alpha: return SortedByAlpha(cards);
        case SortTypes::AlphaDescending: return SortedByAlphaDescending(cards);
        case SortTypes::Newest: return SortedByNewest(cards, CurrentPlayer());
        case SortTypes::Oldest: return SortedByOldest(cards, CurrentPlayer());
        case SortTypes::RarityAscending: return SortedByRarityAscending(cards);
        case SortTypes::Rarity: return SortedByRarityDescending(cards);
        case SortTypes::InCurrentDeck: return SortedByInCurrentDeck(cards, CurrentPlayer());
        case SortTypes::Level: return SortedByLevel(cards, CurrentPlayer());
        case SortTypes::Attack: return SortedByAttack(cards);
        case SortTypes::Defense: return SortedByDefense(cards);
        case SortTypes::ChampionCards: return SortedByCardType(cards, Hero, Action, FinalForm);
        case SortTypes::ActionCards: return SortedByCardType(cards, Action, Hero, FinalForm);
        case SortTypes::FinalFormCards: return SortedByCardType(cards, FinalForm, Hero, Action);
        case SortTypes::TotalPower: return SortedByTotalPower(cards);
    }
    // Reached only by a value outside the enumerators, for example one cast from a number.
    throw std::invalid_argument("Unknown sort type.");
}

CardList SortedByDefault(const CardList& cards, SortAndFilterScreenTypes screenType, const Player& player) {
    using enum SortAndFilterScreenTypes;
    switch (screenType) {
        case Deck: return SortedByEditDeckDefault(cards);
        case Upgrade: return SortedByUpgradeDefault(cards, player);
        case Recycle: return SortedByRecycleDefault(cards, player);
        case Research: return SortedByResearchDefault(cards);
        case ResearchSecondaryChampion:
        case ResearchSecondaryAction: return SortedByResearchCombo(cards);
        // Library, ResearchSecondary and Default all end here; ResearchSecondary does not get the
        // combo order of the two screens above.
        default: return SortedByLibraryDefault(cards);
    }
}

CardList SortedByAlpha(const CardList& cards) {
    return SortedBy(
        cards, [](const CardPtr& card) { return std::tuple(GetSortName(card), HighestLevel(card), Rarest(card)); });
}

// Only the name is reversed. Cards of the same name still run from the highest level down, as in
// SortedByAlpha.
CardList SortedByAlphaDescending(const CardList& cards) {
    return SortedBy(cards, [](const CardPtr& card) {
        return std::tuple(Descending{GetSortName(card)}, HighestLevel(card), Rarest(card));
    });
}

// Cards the player has not yet seen as new no longer matter by date alone: the new flag decides
// first, and the date orders the cards within each group.
CardList SortedByNewest(const CardList& cards, const Player& player) {
    return SortedBy(cards, [&](const CardPtr& card) {
        return std::tuple(Descending{player.IsCardNew(card->CardName())}, Descending{card->GetDateAcquired()},
                          GetSortName(card));
    });
}

// The new flag is a plain bool here, so new cards come last. Only the `Date()` part of the
// acquisition time counts, so cards that share it go by name, whereas SortedByNewest compares the
// whole value.
CardList SortedByOldest(const CardList& cards, const Player& player) {
    return SortedBy(cards, [&](const CardPtr& card) {
        return std::tuple(player.IsCardNew(card->CardName()), card->GetDateAcquired().Date(), GetSortName(card));
    });
}

CardList SortedByRarityAscending(const CardList& cards) {
    return SortedBy(cards, [](const CardPtr& card) { return std::tuple(card->RarityIndex(), GetSortName(card)); });
}

CardList SortedByRarityDescending(const CardList& cards) {
    return SortedBy(cards, [](const CardPtr& card) { return std::tuple(Rarest(card), GetSortName(card)); });
}

// Asks the player's own deck, not the working copy that EditDeckManager holds, so unsaved edits do
// not affect the order.
CardList SortedByInCurrentDeck(const CardList& cards, const Player& player) {
    return SortedBy(cards, [&](const CardPtr& card) {
        return std::tuple(Descending{HoldsCard(player.Deck(), card)}, GetSortName(card));
    });
}

// Cards that can be crafted lead whatever their level; without the first key their own level would
// place them.
CardList SortedByLevel(const CardList& cards, const Player& player) {
    return SortedBy(cards, [&](const CardPtr& card) {
        return std::tuple(Descending{CanBeCrafted(card, player)}, HighestLevel(card), GetSortName(card));
    });
}

CardList SortedByAttack(const CardList& cards) {
    return SortedBy(cards, [](const CardPtr& card) {
        return std::tuple(Descending{card->AttackPower}, HighestLevel(card), GetSortName(card));
    });
}

CardList SortedByDefense(const CardList& cards) {
    return SortedBy(cards, [](const CardPtr& card) {
        return std::tuple(Descending{card->DefensePower}, HighestLevel(card), GetSortName(card));
    });
}

CardList SortedByCardType(const CardList& cards, AlchemyCardType type1, AlchemyCardType type2, AlchemyCardType type3) {
    const std::array types{type1, type2, type3};
    return SortedBy(cards, [&](const CardPtr& card) {
        // The rank is the position in `types`: with Action, Hero, FinalForm, an Action card gets 0
        // and a Hero card 1. A type missing from the arguments would get 3 and come last.
        const auto typeRank = std::ranges::find(types, card->CardType) - types.begin();
        return std::tuple(typeRank, Rarest(card), HighestLevel(card), GetSortName(card), Descending{card->AttackPower},
                          Descending{card->DefensePower});
    });
}

// The name is not part of the key, so cards equal in power, fusion rank and rarity keep their
// input order.
CardList SortedByTotalPower(const CardList& cards) {
    return SortedBy(cards, [](const CardPtr& card) {
        return std::tuple(Descending{card->TotalPower()}, Descending{card->GetFusionRank()}, Rarest(card));
    });
}

// The card type sorts by its enumerator value, so the declaration order of AlchemyCardType shapes
// this list.
CardList SortedByLibraryDefault(const CardList& cards) {
    return SortedBy(
        cards, [](const CardPtr& card) { return std::tuple(card->CardType, GetSortName(card), HighestLevel(card)); });
}

CardList SortedByEditDeckDefault(const CardList& cards) {
    return SortedByLibraryDefault(cards);
}

CardList SortedByUpgradeDefault(const CardList& cards, const Player& player) {
    return SortedBy(cards, [&](const CardPtr& card) {
        // Being in use counts only for cards that are not ready for fusion. The ready ones
        // therefore share one value in the third key and go by name, whether or not they are in a
        // deck. The first key is a plain bool, so craftable cards close the list.
        const bool isFusionReady = card->IsFusionReady();
        return std::tuple(CanBeCrafted(card, player), Descending{isFusionReady},
                          Descending{!isFusionReady && IsInUse(card, player)}, GetSortName(card), HighestLevel(card));
    });
}

CardList SortedByRecycleDefault(const CardList& cards, const Player& player) {
    return SortedBy(cards, [&](const CardPtr& card) {
        // Rarity counts only among upgrades; other cards all get 0 there. They are split by use
        // instead, with unused cards ahead of protected starters and cards in a deck.
        return std::tuple(Descending{card->IsUpgrade()}, Descending{card->IsUpgrade() ? card->RarityIndex() : 0},
                          IsInUse(card, player), GetSortName(card), HighestLevel(card));
    });
}

// Cards that still have a combo to research lead; type, rarity, level and name order each of the
// two groups.
CardList SortedByResearchDefault(const CardList& cards) {
    const ComboManager& combos = ComboManager::Instance();
    return SortedBy(cards, [&](const CardPtr& card) {
        return std::tuple(Descending{combos.HasCardCombosAvailableToResearch(card)}, card->CardType, Rarest(card),
                          HighestLevel(card), GetSortName(card));
    });
}

CardList SortedByResearchCombo(const CardList& cards) {
    const CardPtr& first = ComboManager::Instance().ResearchFirstSelected;
    // Without a first card there is nothing to pair with, and the general research order applies.
    if (!first) return SortedByResearchDefault(cards);
    return SortedBy(cards, [&](const CardPtr& card) {
        return std::tuple(GetComboResearchPriority(first, card), Rarest(card), HighestLevel(card), GetSortName(card));
    });
}

// At equal rarity and level, the card that sits in more decks comes first.
CardList SortedByBestUpgradeSuggestion(const CardList& cards) {
    const Player& player = CurrentPlayer();
    return SortedBy(cards, [&](const CardPtr& card) {
        return std::tuple(Rarest(card), HighestLevel(card), Descending{player.GetDecksContainingCard(card).size()});
    });
}

CardList SortedByBestOptimizeSuggestion(const CardList& cards) {
    return SortedBy(cards, [](const CardPtr& card) { return std::tuple(Rarest(card), HighestLevel(card)); });
}

// Lowered so that capitals do not affect the order or the search, which matches against this same
// text.
std::string GetSortName(const CardPtr& card) {
    return ToLower(card->DisplayName);
}

// A card at its highest level is refused before anything else. A card without fragments then needs
// only room to grow, while a fragment card also needs enough fragments for its next level: 4 for
// an owned card at level 3, and 1 for an unowned card whatever its CardLevel says.
bool IsUpgradable(const CardPtr& card, const Player& player) {
    if (card->CardLevel >= card->MaxLevel()) return false;
    if (!card->IsFragmentCard()) return true;
    const int nextLevel = card->IsUnowned() ? 1 : card->CardLevel + 1;
    return player.GetFragmentsForCard(card->CardName()) >= AlchemyCard::GetFragmentsNeededForLevel(nextLevel);
}

// Either source is enough: the card was discovered, or its name has a count above zero among the
// learned combo results.
bool IsUnlocked(const CardPtr& card, const Player& player) {
    return player.IsCardDiscovered(card->CardName()) || player.LearnedComboResults.ValueOr(card->CardName()) > 0;
}

// Multiplies the level sums of the two ingredients and adds the final form's stats once per two
// copies. Heroes at levels 3 and 2 and one action at level 4 give 5 * 4 = 20; the 3 copies make 3
// / 2 = 1 bonus, so a result with attack 5 and defence 7 adds 12, for 32. Without any copy of one
// ingredient the product is 0, but the bonus can remain.
int GetComboPower(const ComboInfo& combo, const Player& player) {
    int copies = 0;
    int levelProduct = 1;
    for (const std::string& name : {combo.HeroCardName, combo.ActionCardName}) {
        int levelSum = 0;
        for (const CardPtr& card : player.GetCardsFromLibraryByName(name)) {
            levelSum += card->CardLevel;
            ++copies;
        }
        levelProduct *= levelSum;
    }
    const AlchemyCardInfo* result = FindCardInfo(combo.FinalFormCard);
    // Evaluated from the left, so the halving rounds down before the multiplication. A final form
    // with no card info adds nothing.
    return levelProduct + copies / 2 * (result ? result->Attack + result->Defense : 0);
}

// Folds the combo results into four groups for sorting. Too few cards counts as untested, so such
// partners stay at the top, and the three level results share one group.
ResearchSortPriority GetComboResearchPriority(const CardPtr& card1, const CardPtr& card2) {
    using enum ComboResults;
    switch (ComboManager::Instance().IsValidCombo(card1, card2)) {
        case ValidCombo:
        case TooFewCardsCombo: return ResearchSortPriority::UntestedComboPriority;
        case UncommonLevelCombo:
        case RareLevelCombo:
        case DiamondLevelCombo: return ResearchSortPriority::LowLevelComboPriority;
        case LearnedCombo:
        case ResearchingCombo: return ResearchSortPriority::LearnedComboPriority;
        case InvalidCombo: break;
    }
    return ResearchSortPriority::InvalidComboPriority;
}

}  // namespace SortUtils
}  // namespace Halvery::Vantrel
