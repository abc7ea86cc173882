#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cards/combos/combo_info.hpp"
#include "cards/model/card_fwd.hpp"
#include "engine/core/ordered_map.hpp"
#include "framework/singleton.hpp"
#include "player/model/player_fwd.hpp"
#include "progression/research_data.hpp"

namespace Halvery::Vantrel {

/// Records of the catalogue, in data order. They live as long as the `ComboManager`.
using ComboList = std::vector<const ComboInfo*>;

/// The combo catalogue, and the research that teaches its combos to the player.
class ComboManager : public Singleton<ComboManager>, public IManager {
public:
    /// A combo with the player's own cards to research it with.
    struct ComboInfoWithCards {
        const Vantrel::ComboInfo* ComboInfo = nullptr;
        CardPtr HeroCard;
        CardPtr ActionCard;
        int ComboPower = 0;
        int ResearchTime = 0;
    };
    using Candidates = std::vector<ComboInfoWithCards>;

    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override;
    void GenerateComboList();
    int TotalComboCount() const { return static_cast<int>(combos.size()); }

    /// The first card's name must match exactly, its partner's ignoring case. Null when they make no combo.
    const ComboInfo* FindComboFromCards(const CardPtr& card1, const CardPtr& card2) const;
    const ComboInfo* FindComboFromId(const std::string& comboId) const;
    std::optional<std::string> FindResultFromCombination(const CardPtr& card1, const CardPtr& card2) const;
    std::optional<std::string> FindResultFromCombination(const std::string& card1Name,
                                                         const std::string& card2Name) const;
    /// Empty for a card without combos.
    const ComboList& TryGetCombosForCard(const AlchemyCard& card) const;
    const ComboList& TryGetCombosForCard(const CardPtr& card) const;
    const ComboList& TryGetCombosForResultCard(const CardPtr& card) const;
    const OrderedMap<std::string, ComboList>& CombosByResultCard() const { return combosByResultCard; }
    int ComboCountForCard(const CardPtr& card) const;
    bool CardCanBeUsedInCombo(const CardPtr& card) const { return ComboCountForCard(card) > 0; }
    /// The name of the other card that the combo needs.
    static const std::string& PartnerName(const ComboInfo& combo, const CardPtr& card);

    int LearnedComboCountForCard(const CardPtr& card) const;
    /// Without a player, asks the loaded one.
    bool IsComboUnlocked(const ComboInfo& combo, bool includeCombosBeingResearched = false,
                         const Player* player = nullptr) const;
    ComboList GetAllCombosUnlocked() const;
    ComboResults IsValidCombo(const CardPtr& card1, const CardPtr& card2) const;
    ComboResults IsValidComboWithFirstSelected(const CardPtr& card) const;
    ComboLevelReq GetComboLevelRequirement(const CardPtr& card1, const CardPtr& card2) const;
    ComboLevelReq GetComboLevelRequirementWithFirstSelected(const CardPtr& card) const;

    CardPtr CreateComboResultCard(const CardPtr& card1, const CardPtr& card2, const std::string& resultCardName) const;
    void LearnAllCombosFromGroup(ComboGroupType comboGroup, Player& player) const;
    /// The combos that can be researched now with the best copies of these cards.
    Candidates GetValidCombosInCardList(const CardList& cardList) const;
    /// Completes the candidates that lack this card, and adds those that can be researched to `available`.
    void CheckAndFillCombosAvailableInfo(const CardPtr& card, Candidates& candidates, Candidates& available) const;

    const std::string& ResearchAvailable() const;
    void SetResearchAvailable(std::string hint);
    bool IsResearchAvailable() const { return !ResearchAvailable().empty(); }
    std::vector<ResearchSlotData>& ResearchSlots() const;
    void Research(const CardPtr& card1, const CardPtr& card2, int slotIndex, const std::string& gameFeature);
    void ResearchOnAnySlot(const CardPtr& card1, const CardPtr& card2, const std::string& gameFeature);
    /// In seconds; -1 when the settings have no duration for the card's rarity.
    int CalculateResearchTime(const CardPtr& resultCard) const;
    std::vector<int> GetSlotsUnlockLevel() const;
    bool AreSlotsAvailable() const;
    bool IsComboBeingResearched(const ComboInfo& combo) const;
    void CompareToAvailableResearch(const std::string& cardName1, const std::string& cardName2);
    bool HasCardCombosAvailableToResearch(const CardPtr& card) const;
    std::optional<ComboInfoWithCards> GetSuggestedComboAvailableForResearch() const;
    /// `candidates` must not be empty.
    ComboInfoWithCards UpdateStatsAndGetBestCombo(Candidates& candidates) const;

    void SetCurrentComboComparableCard(CardPtr card) { CurrentComboComparableCard = std::move(card); }

    /// The cards chosen on the research screen.
    CardPtr ResearchFirstSelected;
    CardPtr ResearchSecondSelected;
    /// Set by the research screen while its tutorial runs: combos can then be researched at any level.
    bool ResearchTutorialMode = false;
    /// The main card of the open card information popup.
    CardPtr CurrentComboComparableCard;

private:
    const ComboInfo* FindByHero(const std::string& heroName, const std::string& actionName) const;
    const ComboInfo* FindByAction(const std::string& actionName, const std::string& heroName) const;
    void AddCandidates(const CardPtr& card, Candidates& candidates) const;
    void CollectCandidates(const CardList& cards, Candidates& heroSide, Candidates& actionSide,
                           Candidates& available) const;
    Candidates GetValidCombosWithLibraryCards(const Player& player) const;

    ManagerStates state = ManagerStates::Uninitialized;
    std::vector<ComboInfo> combos;
    OrderedMap<std::string, ComboList> combosByHeroCard;
    OrderedMap<std::string, ComboList> combosByActionCard;
    OrderedMap<std::string, ComboList> combosByResultCard;
    OrderedMap<std::string, const ComboInfo*> combosById;
    std::map<ComboGroupType, ComboList> combosByComboGroup;
};

}  // namespace Halvery::Vantrel
