/*
 * Edits a deck on a working copy, `editingDeck`, which replaces the player's own deck only in
 * SaveDeck. LoadDeckForEditing fills the copy first; adding, removing, clearing and optimizing
 * then change it and raise `wasDeckChanged`. CanAddCardToDeck and CanSaveDeck only give a verdict:
 * AddCardToCurrentDeck and SaveDeck don't consult them, so the caller has to.
 */
#include "cards/decks/edit_deck_manager.hpp"

#include "app/data/settings_data.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/model/card_utility.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Zelvora {

int EditDeckManager::CurrentDeckSaveIndex() const {
    return CurrentPlayer().CurrentDeckSaveIndex;
}

bool EditDeckManager::DeckSlotsUnlocked() const {
    return CurrentPlayer().DeckSlotsUnlocked;
}

void EditDeckManager::LoadDeckForEditing() {
    editingDeck = CurrentPlayer().Deck();
    wasDeckChanged = false;
}

// Unsaved edits are lost, since loading replaces the working copy.
void EditDeckManager::SwitchToDeck(int index) {
    CurrentPlayer().SwitchToDeck(index);
    LoadDeckForEditing();
}

void EditDeckManager::SaveDeck() {
    CurrentPlayer().Deck() = editingDeck;
    PlayerDataManager::Instance().SaveGame();
    wasDeckChanged = false;
}

void EditDeckManager::DropCardsNoLongerOwned() {
    std::erase_if(editingDeck, [](const CardPtr& card) { return !HoldsCard(CurrentPlayer().Library, card); });
}

DeckEditResult EditDeckManager::CanAddCardToDeck(const CardPtr& card) const {
    if (std::ssize(editingDeck) == Player::DeckSettings().MaximumDeckSize)
        return DeckEditResult::MaximumDeckSizeReached;
    if (card->IsUnowned()) return DeckEditResult::NotOwned;
    // Counted by name, so separate copies of a card share one limit: with a maximum of 3, two in
    // the deck allow another and three don't.
    const auto copies = std::ranges::count(editingDeck, card->CardName(), &AlchemyCard::CardName);
    return copies < card->MaximumDuplicates() ? DeckEditResult::Success : DeckEditResult::MaxDuplicatesReached;
}

DeckEditResult EditDeckManager::CanSaveDeck() const {
    const DeckSettingsData& limits = Player::DeckSettings();
    if (std::ssize(editingDeck) < limits.MinimumDeckSize) return DeckEditResult::MinimumDeckSizeReached;
    // Champions are counted through GetUniqueChampionsInDeck, but actions by copy: three copies of
    // one action count as 3.
    if (std::ssize(GetUniqueChampionsInDeck()) < limits.MinimumChampionsAmount) {
        return DeckEditResult::MinChampionAmountNotReached;
    }
    if (std::ranges::count_if(editingDeck, &AlchemyCard::IsActionCard) < limits.MinimumActionsAmount) {
        return DeckEditResult::MinActionAmountNotReached;
    }
    return DeckEditResult::Success;
}

void EditDeckManager::ClearDeck() {
    editingDeck.clear();
    wasDeckChanged = true;
}

void EditDeckManager::AddCardToCurrentDeck(CardPtr card) {
    editingDeck.push_back(std::move(card));
    wasDeckChanged = true;
}

void EditDeckManager::MoveCardToLibrary(const CardPtr& card) {
    // Erasing the end iterator would be undefined, hence the test. Only one entry goes, so further
    // copies under the same name stay.
    if (const auto found = std::ranges::find(editingDeck, card); found != editingDeck.end()) editingDeck.erase(found);
    wasDeckChanged = true;
}

bool EditDeckManager::OptimizeTempDeck() {
    // The optimizer works on a second copy, so a failed run leaves `editingDeck` as it was.
    CardList rebuilt = editingDeck;
    if (!CurrentPlayer().OptimizeDeck(rebuilt)) return false;
    editingDeck = std::move(rebuilt);
    wasDeckChanged = true;
    return true;
}

CardList EditDeckManager::GetUniqueChampionsInDeck() const {
    return Player::GetUniqueChampionsInDeck(editingDeck);
}

CardList EditDeckManager::GetLibraryOnlyCards() const {
    const Player& player = CurrentPlayer();
    CardList cards;
    Utility::AddUnownedFragmentCards(cards, player);
    // Compares with the working copy, so a card just added to it drops out of this list before the
    // deck is saved.
    std::ranges::copy_if(player.Library, std::back_inserter(cards),
                         [&](const CardPtr& card) { return !HoldsCard(editingDeck, card); });
    return cards;
}

}  // namespace Halvery::Zelvora
