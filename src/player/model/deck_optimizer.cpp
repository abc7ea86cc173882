/*
 * Builds a deck from a player's library by how well heroes and actions combine. `OptimizeDeck`
 * first cuts the library down to the permitted copies, strongest first, then ranks heroes against
 * all kept actions, and actions against the chosen heroes alone. Final forms, heroes and actions
 * are taken up to their targets, and places still open below the minimum size are filled by
 * strength. The ranking counts combos unlocked for the player, so the same library can give
 * another deck once more combos are unlocked.
 */
#include <algorithm>

#include "app/data/settings_data.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/lists/sort_utils.hpp"
#include "player/model/player.hpp"

namespace Halvery::Vantrel::Models {
namespace {

/// Scores cards, each by the average of what is recorded for it.
class Ranking {
public:
    void Record(const CardPtr& card, int score) {
        Tally& tally = tallies[card];
        tally.Sum += score;
        ++tally.Count;
    }

    /// Equal averages keep the order of their first record.
    CardList BestFirst() const {
        return SortUtils::SortedBy(tallies.Keys(), [&](const CardPtr& card) {
            const Tally& tally = tallies.at(card);
            // Negated because the sort ascends. The cast keeps fractions: scores 3 and 4 give 3.5,
            // where integer division would give 3. A card gets a tally only through `Record`, so
            // the count is at least 1.
            return -static_cast<double>(tally.Sum) / tally.Count;
        });
    }

private:
    struct Tally {
        int Sum = 0;
        int Count = 0;
    };

    OrderedMap<CardPtr, Tally> tallies;
};

CardList First(CardList cards, int count) {
    // A negative limit would turn into a huge size in `resize`, so it is raised to 0.
    if (std::ssize(cards) > count) cards.resize(std::max(count, 0));
    return cards;
}

void Append(CardList& cards, const CardList& more) {
    cards.insert(cards.end(), more.begin(), more.end());
}

void FillUp(CardList& deck, const CardList& pool, int size) {
    for (const CardPtr& card : pool) {
        if (std::ssize(deck) < size && !HoldsCard(deck, card)) deck.push_back(card);
    }
}

std::optional<int> UnlockedComboPower(const CardPtr& hero, const CardPtr& action, const Player& player) {
    const ComboManager& combos = ComboManager::Instance();
    const ComboInfo* combo = combos.FindComboFromCards(hero, action);
    if (!combo || !combos.IsComboUnlocked(*combo, false, &player)) return std::nullopt;
    return combos.CreateComboResultCard(hero, action, combo->FinalFormCard)->TotalPower();
}

/// An action that a hero cannot use counts against that hero.
CardList RankHeroes(const CardList& heroes, const CardList& actions, const Player& player) {
    // A hero with power 10 for one of two actions and no combo for the other averages 5. With no
    // actions nothing is recorded, so no hero is ranked.
    Ranking ranking;
    for (const CardPtr& hero : heroes) {
        for (const CardPtr& action : actions)
            ranking.Record(hero, UnlockedComboPower(hero, action, player).value_or(0));
    }
    return ranking.BestFirst();
}

/// Actions that none of the heroes can use are left out.
CardList RankActions(const CardList& heroes, const CardList& actions, const Player& player) {
    Ranking ranking;
    for (const CardPtr& hero : heroes) {
        for (const CardPtr& action : actions) {
            // Skipping instead of recording 0 keeps an average of 10 at 10 when another hero lacks
            // the combo.
            if (const auto power = UnlockedComboPower(hero, action, player)) ranking.Record(action, *power);
        }
    }
    return ranking.BestFirst();
}

}  // namespace

bool Player::OptimizeDeck(CardList& deck) const {
    const DeckSettingsData& rules = DeckSettings();
    const CardList finalForms = FilterAndSortCardsLimitDuplicates(AlchemyCardType::FinalForm, Library);
    const CardList heroes = FilterAndSortCardsLimitDuplicates(AlchemyCardType::Hero, Library);
    const CardList actions = FilterAndSortCardsLimitDuplicates(AlchemyCardType::Action, Library);

    const int heroTarget = std::max(rules.MinimumChampionsAmount, rules.OptimizeDeckTargetNumberOfChampions);
    const CardList chosenHeroes = First(RankHeroes(heroes, actions, *this), heroTarget);
    // Replaces whatever the caller's deck held; on failure the short deck stays in it.
    deck = First(finalForms, rules.OptimizeDeckTargetNumberOfFinalForms);
    Append(deck, chosenHeroes);
    Append(deck, First(RankActions(chosenHeroes, actions, *this), rules.OptimizeDeckTargetNumberOfActions));

    // `MinimumDeckSize` is the size of the whole deck: with 12 cards and a minimum of 15, at most
    // three are added. Final forms get the open places first.
    FillUp(deck, finalForms, rules.MinimumDeckSize);
    CardList rest = actions;
    Append(rest, heroes);
    FillUp(deck, SortUtils::SortedByTotalPower(rest), rules.MinimumDeckSize);

    if (std::ssize(deck) >= rules.MinimumDeckSize) return true;
    Log::Error(
        "OptimizeDeck failed to create deck above the minimum deck size. DeckCount[{}] MinDeckSize[{}] Library[{}]",
        deck.size(), rules.MinimumDeckSize, Library.size());
    return false;
}

CardList Player::FilterAndSortCardsLimitDuplicates(AlchemyCardType type, const CardList& cards) {
    if (type != AlchemyCardType::Hero && type != AlchemyCardType::Action && type != AlchemyCardType::FinalForm) {
        Log::Error("FilterCardsLimitDuplicates - Should not be calling this with AlchemyCardType.None");
        return cards;
    }
    OrderedMap<std::string, CardList> strongestByName;
    // Strongest first, so the limit drops the weakest copies: with powers 9, 7 and 4 and a limit
    // of 2, 9 and 7 stay.
    for (const CardPtr& card : SortUtils::SortedBy(cards, [](const CardPtr& card) { return -card->TotalPower(); })) {
        if (card->CardType != type) continue;
        CardList& copies = strongestByName[card->CardName()];
        if (std::ssize(copies) < card->MaximumDuplicates()) copies.push_back(card);
    }
    CardList kept;
    for (const auto& [name, copies] : strongestByName) Append(kept, copies);
    // Grouping by name broke the order by power, so the result is sorted again.
    return SortUtils::SortedByTotalPower(kept);
}

CardList Player::GetUniqueChampionsInDeck(const CardList& deck) {
    CardList champions;
    for (const CardPtr& card : deck) {
        if (card->IsChampionCard() && !HoldsCard(champions, card)) champions.push_back(card);
    }
    return champions;
}

}  // namespace Halvery::Vantrel::Models
