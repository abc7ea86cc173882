#pragma once

#include <optional>
#include <vector>

#include "cards/model/card_fwd.hpp"

namespace Halvery::Vantrel {

struct UpgradeRecycleFTUEInfo;

/// The rules of upgrading, fusing and recycling the loaded player's cards. Views read its fields.
class UpgradeRecycleController {
public:
    enum class FusionResult { Success, DeckLimit, LibraryLimit };
    enum class RecycleResult { Success, Error };
    enum class RecycleSelectionResult {
        CardSelected,
        CardDeselected,
        NeedsConfirmation,
        /// The card is a fragment card.
        OnyxCardLimit,
        AmountLimit,
        StarterCardLimit,
        CombosLimit,
        LibrarySizeLimit,
        DustLimit,
        DeckSizeLimit,
        ChampionInDeck
    };

    /// A copy of the selected card as it was when selected.
    CardPtr OriginalCardModelSelectedForUpgrade;
    CardPtr CardModelSelectedForUpgrade;
    CardPtr FusionPairCardModel;
    bool IsCardMaxOut = false;
    bool IsResultCardMaxOut = false;
    bool CanAffordUpgrade = false;
    int TargetLevel = 0;
    /// In dust; for a fragment card, in fragments.
    int CardUpgradeCost = 0;
    int DustRefund = 0;
    CardList UpgradeFilteredLibrary;
    CardList RecycleFilteredLibrary;
    CardList CardsSelectedForRecycle;

    UpgradeRecycleController() { RefreshLibraries(); }

    void RefreshLibraries();
    void RefreshUpgradeLibrary();
    void RefreshRecycleLibrary();
    /// The cards that the tutorials point at; null when the list has no such entry.
    CardPtr UpgradeTutorialCard() const;
    CardPtr RecycleTutorialCard() const;

    /// A requested level of 0 is the next one. The target stops below the next fusion level.
    void OnCardClickedForUpgrade(CardPtr card, int requestedLevel = 0);
    /// The caller has checked `CanAffordUpgrade`.
    void UpgradeSelectedCard();
    void OnCancelUpgradeOrFusion();

    /// Never for a fragment card, which has no twin.
    bool IsReadyForFusion() const;
    void CalculateFusionPair();
    FusionResult FuseCards();

    /// Toggles the card in the selection. `force` says that the player has answered the questions; limits still hold.
    RecycleSelectionResult OnCardClickedForRecycle(const CardPtr& card, bool force = false);
    void ClearRecycleCards();
    RecycleResult RecycleCards();
    const std::vector<int>& RecycleDecksLimited() const { return recycleDecksLimited; }
    const std::vector<int>& ChampionDecksLimited() const { return championDecksLimited; }
    /// Counts from 1; 0 when no deck is in the way.
    int GetFirstRecycleDeckLimited() const { return recycleDecksLimited.empty() ? 0 : recycleDecksLimited.front() + 1; }
    void AddPostRecycleFTUEUpgradeBoostCards();

private:
    void PriceFragmentUpgrade();
    void PriceDustUpgrade(int requestedLevel);
    void UpgradeWithFragments();
    void UpgradeWithDust();
    CardPtr FindNearestTwin(int position) const;
    std::optional<RecycleSelectionResult> FindRecycleObstacle(const CardPtr& card, bool force);
    bool IsLastCopyWithOpenCombos(const CardPtr& card) const;
    bool WouldShrinkLibraryTooFar(const CardPtr& card) const;
    bool WouldShrinkDeckTooFar(const CardPtr& card);

    std::vector<int> recycleDecksLimited;
    std::vector<int> fusionDecksLimited;
    std::vector<int> championDecksLimited;
};

}  // namespace Halvery::Vantrel
