#pragma once

#include "cards/model/card_fwd.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Zelvora {

NAMED_ENUM(DeckEditResult, Success, NotOwned, MaxDuplicatesReached, MinimumDeckSizeReached, MaximumDeckSizeReached,
           MinChampionAmountNotReached, MinActionAmountNotReached);

/// The working copy of the player's current deck, and the rules of what a deck may hold.
class EditDeckManager : public Singleton<EditDeckManager>, public IManager {
public:
    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override { state = ManagerStates::Initialized; }

    const CardList& EditingDeck() const { return editingDeck; }
    bool WasDeckChanged() const { return wasDeckChanged; }
    int CurrentDeckSaveIndex() const;
    bool DeckSlotsUnlocked() const;

    /// Comes before anything else.
    void LoadDeckForEditing();
    void SwitchToDeck(int index);
    /// Stores the working copy and saves the game, without asking `CanSaveDeck`.
    void SaveDeck();
    /// Catches up with cards that were recycled or fused while the working copy was held.
    void DropCardsNoLongerOwned();

    DeckEditResult CanAddCardToDeck(const CardPtr& card) const;
    DeckEditResult CanSaveDeck() const;

    void ClearDeck();
    void AddCardToCurrentDeck(CardPtr card);
    void MoveCardToLibrary(const CardPtr& card);
    /// False, and nothing changes, when the library cannot fill a deck.
    bool OptimizeTempDeck();

    CardList GetUniqueChampionsInDeck() const;
    /// Placeholders of unowned fragment cards, then the library's cards that are not in the working copy.
    CardList GetLibraryOnlyCards() const;

private:
    CardList editingDeck;
    ManagerStates state = ManagerStates::Uninitialized;
    bool wasDeckChanged = false;
};

}  // namespace Halvery::Zelvora
