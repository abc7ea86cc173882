/*
 * Adds, removes and selects the player's cards, which live in the Library, in SavedDecks and in a
 * separate list of upgrade cards stored as a user flag. AddCardToLibrary and RemoveCardFromLibrary
 * choose between the owned and the upgrade side by IsUpgrade. Both sides feed RecycleAvailable,
 * the one card currently offered for recycling, which is chosen again when it is removed. Removal
 * does not enforce the minimum deck size; CanRemoveCards answers that question beforehand.
 */
#include <algorithm>

#include "app/analytics/analytics_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "cards/lists/sort_utils.hpp"
#include "cards/model/card_info.hpp"
#include "engine/core/random.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"

namespace Halvery::Vantrel::Models {
namespace {

// Takes out one entry only, so further copies stay.
bool RemoveFirst(CardList& cards, const CardPtr& card) {
    const auto found = std::ranges::find(cards, card);
    if (found == cards.end()) return false;
    cards.erase(found);
    return true;
}

/// The player's only copy of a card that still has combos to research.
bool IsNeededForResearch(const CardPtr& card, const Player& player) {
    const int comboCount = card->GetComboCount();
    if (comboCount == 0 || player.GetNumberOwned(card->CardName()) >= 2) return false;
    const auto* partners = player.LearnedCombos.Find(card->CardName());
    // No entry means that no combo has been learned yet. With 5 combos and 4 learned partners the
    // card is still needed.
    return !partners || std::ssize(*partners) != comboCount;
}

}  // namespace

void Player::AddCardToLibrary(const CardPtr& card, const std::string& gameFeature, const std::string& packName,
                              bool ignoreNewFlag) {
    JsonObject analytics{{"cardId", card->CardNumberInt()},
                         {"cardName", card->CardName()},
                         {"rarity", card->CardRarity},
                         {"gameFeature", gameFeature}};
    if (!packName.empty()) analytics["packName"] = packName;
    if (card->IsUpgrade()) {
        AddUpgradeCard(card);
    } else {
        AddOwnedCard(card, ignoreNewFlag);
    }
    AnalyticsManager::Instance().CorvexAnalyticProvider().SendCustomEvent("CardGrant", analytics);
}

void Player::AddOwnedCard(CardPtr card, bool ignoreNewFlag) {
    Library.push_back(card);
    // Only the first copy of a name sets the new or old mark; later copies leave it as it is.
    if (!IsCardDiscovered(card->CardName())) {
        DiscoveredCards[card->CardName()] = ignoreNewFlag ? DiscoveredOldCardValue : DiscoveredNewCardValue;
        if (ResearchAvailable.empty() && card->IsComboCard()) CheckResearchAvailable();
    }
    // A card already on offer stays; the search runs only when there is none.
    if (!RecycleAvailable) CheckRecycleAvailable();
    IncreaseNumberOwned(card->CardName());
}

// Returns false, with nothing changed, for null or a card the player does not hold. The recycling
// offer is renewed after the removal, so the search no longer sees the removed entry.
bool Player::RemoveCardFromLibrary(CardPtr card) {
    if (!card || !(card->IsUpgrade() ? RemoveUpgradeCard(card) : RemoveOwnedCard(card))) return false;
    if (card == RecycleAvailable) CheckRecycleAvailable();
    return true;
}

// Takes one copy from the Library and one from each saved deck that holds it. A deck that falls
// below the minimum is still changed and only logged, as a warning during the recycle tutorial and
// as an error otherwise.
bool Player::RemoveOwnedCard(const CardPtr& card) {
    if (!RemoveFirst(Library, card)) return false;
    if (int* owned = NumberOfCardsOwned.Find(card->CardName())) {
        --*owned;
    } else {
        Log::Error("Removal of card {} with untracked count", card->CardName());
    }
    const int minimum = DeckSettings().MinimumDeckSize;
    for (int index = 0; index < std::ssize(SavedDecks); ++index) {
        if (!RemoveFirst(SavedDecks[index], card) || std::ssize(SavedDecks[index]) >= minimum) continue;
        Log::Write(TutorialManager::Instance().IsRecycleTutorialActive() ? Log::Level::Warning : Log::Level::Error,
                   fmt::format("Removed card {} from deck {} and is now below deck minimum ({})!", card->CardName(),
                               index, minimum));
    }
    return true;
}

// Erases every copy of the name from the Library and all decks. The name is taken by value, so it
// stays valid even if it came from a card that is destroyed here.
void Player::RemoveCardFromGame(std::string cardName) {
    const auto hasName = [&](const CardPtr& card) { return card->CardName() == cardName; };
    std::erase_if(Library, hasName);
    for (CardList& deck : SavedDecks) std::erase_if(deck, hasName);
}

// Reads the list from the user flag on first use and then serves the cached copy. A missing flag
// is written at once. Changes must go through StoreUpgradeCards, or the cache and the flag would
// differ.
const CardList& Player::GetUpgradeAlchemyCards() {
    if (!upgradeCards) {
        upgradeCards = FromJson<CardList>(Member(UserFlags, PlayerUpgradeCards));
        if (!HasUserFlag(PlayerUpgradeCards)) SetUserFlag(PlayerUpgradeCards, *upgradeCards);
    }
    return *upgradeCards;
}

void Player::StoreUpgradeCards(CardList cards) {
    // The flag must be written before the move on the next line empties the list.
    SetUserFlag(PlayerUpgradeCards, cards);
    upgradeCards = std::move(cards);
}

void Player::AddUpgradeCard(const CardPtr& card) {
    CardList cards = GetUpgradeAlchemyCards();
    cards.push_back(card);
    // Ascending by RarityIndex, so the front card, which CheckRecycleAvailable offers, has the
    // lowest index. The sort is stable: adding a 1 to 1, 3 places it after the older 1.
    std::ranges::stable_sort(cards, {}, &AlchemyCard::RarityIndex);
    StoreUpgradeCards(std::move(cards));
    CheckRecycleAvailable();
}

bool Player::RemoveUpgradeCard(const CardPtr& card) {
    CardList cards = GetUpgradeAlchemyCards();
    if (!RemoveFirst(cards, card)) return false;
    StoreUpgradeCards(std::move(cards));
    return true;
}

// Upgrade cards come first. Otherwise the first Library card qualifies that is not a protected
// starter, not needed for research and not in the deck. The offer ends as null if nothing
// qualifies.
void Player::CheckRecycleAvailable() {
    RecycleAvailable = nullptr;
    if (const CardList& upgrades = GetUpgradeAlchemyCards(); !upgrades.empty()) {
        RecycleAvailable = upgrades.front();
    } else if (Deck().size() < Library.size()) {
        const auto spare = std::ranges::find_if(Library, [&](const CardPtr& card) {
            return !IsProtectedStarterCard(card) && !IsNeededForResearch(card, *this) && !HoldsCard(Deck(), card);
        });
        if (spare != Library.end()) RecycleAvailable = *spare;
    }
}

bool Player::IsCardNew(std::string_view cardName) const {
    return DiscoveredCards.ValueOr(cardName) == DiscoveredNewCardValue;
}

// Starter cards are held back from recycling until the player reaches StarterCardConsumeLevel.
bool Player::IsProtectedStarterCard(const CardPtr& card) const {
    return card->IsStarter() && Level < GameSettings().StarterCardConsumeLevel;
}

CardList Player::GetLibraryOnlyCards() const {
    CardList cards;
    std::ranges::copy_if(Library, std::back_inserter(cards),
                         [&](const CardPtr& card) { return !DeckContainsAlchemyCard(card); });
    return cards;
}

CardList Player::GetCardsFromLibraryByName(std::string_view cardName) const {
    CardList cards;
    std::ranges::copy_if(Library, std::back_inserter(cards),
                         [&](const CardPtr& card) { return card->CardName() == cardName; });
    return cards;
}

CardList Player::GetFilteredLibrary(const std::vector<AlchemyCardType>& typesIncluded, bool limitDuplicates,
                                    const CardList& excludeList) {
    // Reorders the stored Library itself, not a copy. The sort puts equal names side by side,
    // which lets a single counter limit the duplicates.
    Library = SortUtils::SortedByAlpha(Library);
    CardList cards;
    std::string_view countedName;
    int copies = 0;
    for (const CardPtr& card : Library) {
        if (limitDuplicates) {
            if (card->CardName() != countedName) copies = 0;
            // Copies count before the filters below, so an excluded copy uses up a place: with a
            // maximum of 2 and three copies, the first of them excluded, one is returned.
            if (copies >= card->MaximumDuplicates()) continue;
            ++copies;
            countedName = card->CardName();
        }
        const bool isPlayable = card->IsChampionCard() || card->IsActionCard() || card->IsFinalFormCard();
        // The type filter applies only to these three kinds; other cards pass whatever
        // typesIncluded holds.
        if (isPlayable && std::ranges::count(typesIncluded, card->CardType) == 0) continue;
        if (!HoldsCard(excludeList, card)) cards.push_back(card);
    }
    return cards;
}

bool Player::CanRemoveCards(const CardList& cards) const {
    std::vector<int> failed;
    return CanRemoveCards(cards, failed);
}

// Goes through every deck instead of stopping at the first failure, so the caller gets all failing
// positions in SavedDecks. Earlier contents of the list are dropped.
bool Player::CanRemoveCards(const CardList& cards, std::vector<int>& failedDeckSaveIndexes) const {
    failedDeckSaveIndexes.clear();
    for (int index = 0; index < std::ssize(SavedDecks); ++index) {
        if (!CanRemoveCardsFromDeck(cards, SavedDecks[index])) failedDeckSaveIndexes.push_back(index);
    }
    return failedDeckSaveIndexes.empty();
}

bool Player::CanRemoveCardsFromDeck(const CardList& cards, const CardList& deck) {
    const auto held = std::ranges::count_if(cards, [&](const CardPtr& card) { return HoldsCard(deck, card); });
    // With a minimum of 10, a deck of 11 may lose one card but not two. A deck holding none of the
    // cards passes even if it is already too small.
    return held == 0 || std::ssize(deck) - held >= DeckSettings().MinimumDeckSize;
}

CardPtr Player::AwardNonLTECard(const std::string& rarity, const std::string& gameFeature) {
    std::vector<std::string> names = Constants::Instance().RarityList.ValueOr(rarity);
    // Names without card info are dropped along with the event cards, so MakeCard gets only known
    // names.
    std::erase_if(names, [](const std::string& name) {
        const AlchemyCardInfo* info = FindCardInfo(name);
        return !info || info->IsLTE;
    });
    if (names.empty()) {
        Log::Error("[Player] There is no {} card outside the events to award", rarity);
        // Callers must expect null; nothing has been added to the library then.
        return nullptr;
    }
    CardPtr card = MakeCard(RulesRandom().Pick(names));
    AddCardToLibrary(card, gameFeature);
    return card;
}

}  // namespace Halvery::Vantrel::Models
