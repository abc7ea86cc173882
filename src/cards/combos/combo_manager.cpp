/*
 * Builds a catalogue of combos from the game data and answers what two cards make, whether the
 * player may research it, and what the fused card is like. GenerateComboList fills one vector, and
 * the indexes by name, id and group hold pointers into it, so it has to run before any lookup can
 * succeed. A lookup goes from one card's index to the partner's name. IsValidCombo adds the loaded
 * player's progress and the card levels, and the candidate methods build on its verdict.
 */
#include "cards/combos/combo_manager.hpp"

#include <algorithm>
#include <unordered_set>

#include "app/analytics/analytics_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "cards/lists/sort_utils.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "framework/popups/error_popup.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

// The empty list is static because callers receive a reference, which must outlive this call.
const ComboList& NoCombos() {
    static const ComboList none;
    return none;
}

const ComboList& CombosOf(const OrderedMap<std::string, ComboList>& index, const std::string& cardName) {
    const ComboList* combos = index.Find(cardName);
    return combos ? *combos : NoCombos();
}

// `side` picks the name to compare, so one search serves both directions: a hero's list is
// searched by ActionCardName, an action's by HeroCardName. The first match in the list wins.
const ComboInfo* FindPartner(const ComboList& combos, std::string ComboInfo::* side, const std::string& partnerName) {
    const auto found = std::ranges::find_if(
        combos, [&](const ComboInfo* combo) { return EqualsIgnoreCase(combo->*side, partnerName); });
    return found == combos.end() ? nullptr : *found;
}

std::optional<std::string> ResultOf(const ComboInfo* combo) {
    return combo ? std::optional(combo->FinalFormCard) : std::nullopt;
}

const Player* LoadedPlayer() {
    return PlayerDataManager::Instance().Player().get();
}

// Only the hero has to meet MinLevel; the other card passes from level 1. With MinLevel 5, a level
// 4 hero fails while a level 1 action passes.
bool ReachesLevelOf(const ComboInfo& combo, const CardPtr& card) {
    return card->CardLevel >= (card->IsChampionCard() ? combo.MinLevel : 1);
}

// Builds a card from the result's name just to read its rarity. A rarity other than these three
// ends as InvalidCombo, for which GetComboLevelRequirement reports zeros.
ComboResults LevelTooLowFor(const ComboInfo& combo) {
    const AlchemyCard result(combo.FinalFormCard);
    if (result.IsRarityUncommon()) return ComboResults::UncommonLevelCombo;
    if (result.IsRarityRare()) return ComboResults::RareLevelCombo;
    if (result.IsRarityDiamond()) return ComboResults::DiamondLevelCombo;
    return ComboResults::InvalidCombo;
}

int ResultLevelBonus(const AlchemyCard& result) {
    if (result.IsRarityDiamond() || result.IsRarityOnyx()) return 2;
    return result.IsRarityRare() ? 1 : 0;
}

}  // namespace

void ComboManager::Initialize(LoadingTextFn) {
    AnalyticsManager::Instance().CorvexAnalyticProvider().SendCustomEvent("ComboManagerInitializeStart");
    GenerateComboList();
    state = ManagerStates::Initialized;
}

void ComboManager::GenerateComboList() {
    // The indexes point into `combos`, so filling it again could leave them dangling and would
    // list each combo twice.
    if (!combos.empty()) return;
    combos = GameDataManager::Instance().ComboData();
    for (const ComboInfo& combo : combos) {
        combosByHeroCard[combo.HeroCardName].push_back(&combo);
        combosByActionCard[combo.ActionCardName].push_back(&combo);
        combosByResultCard[combo.FinalFormCard].push_back(&combo);
        if (combo.ComboGroup != ComboGroupType::None) combosByComboGroup[combo.ComboGroup].push_back(&combo);
        // A repeated id is logged, but the record has already joined the name indexes above, so
        // lookups by card can still reach it.
        if (!combosById.emplace(combo.Id, &combo).second) Log::Error("[ComboManager] Duplicate combo id {}", combo.Id);
    }
}

const ComboInfo* ComboManager::FindByHero(const std::string& heroName, const std::string& actionName) const {
    return FindPartner(CombosOf(combosByHeroCard, heroName), &ComboInfo::ActionCardName, actionName);
}

const ComboInfo* ComboManager::FindByAction(const std::string& actionName, const std::string& heroName) const {
    return FindPartner(CombosOf(combosByActionCard, actionName), &ComboInfo::HeroCardName, heroName);
}

// The cards may come in either order, since the type of card1 selects the index. A first card that
// is neither hero nor action gives null, whatever card2 is.
const ComboInfo* ComboManager::FindComboFromCards(const CardPtr& card1, const CardPtr& card2) const {
    if (!card1 || !card2) return nullptr;
    if (card1->IsChampionCard()) return FindByHero(card1->CardName(), card2->CardName());
    if (card1->IsActionCard()) return FindByAction(card1->CardName(), card2->CardName());
    return nullptr;
}

const ComboInfo* ComboManager::FindComboFromId(const std::string& comboId) const {
    return combosById.ValueOr(comboId);
}

std::optional<std::string> ComboManager::FindResultFromCombination(const CardPtr& card1, const CardPtr& card2) const {
    return ResultOf(FindComboFromCards(card1, card2));
}

// Names alone don't tell which card is the hero, so the first is tried as the hero and, failing
// that, as the action.
std::optional<std::string> ComboManager::FindResultFromCombination(const std::string& card1Name,
                                                                   const std::string& card2Name) const {
    const ComboInfo* combo = FindByHero(card1Name, card2Name);
    return ResultOf(combo ? combo : FindByAction(card1Name, card2Name));
}

const ComboList& ComboManager::TryGetCombosForCard(const AlchemyCard& card) const {
    if (card.IsChampionCard()) return CombosOf(combosByHeroCard, card.CardName());
    if (card.IsActionCard()) return CombosOf(combosByActionCard, card.CardName());
    return NoCombos();
}

const ComboList& ComboManager::TryGetCombosForCard(const CardPtr& card) const {
    return card ? TryGetCombosForCard(*card) : NoCombos();
}

const ComboList& ComboManager::TryGetCombosForResultCard(const CardPtr& card) const {
    return CombosOf(combosByResultCard, card->CardName());
}

int ComboManager::ComboCountForCard(const CardPtr& card) const {
    return static_cast<int>(TryGetCombosForCard(card).size());
}

const std::string& ComboManager::PartnerName(const ComboInfo& combo, const CardPtr& card) {
    return card->IsChampionCard() ? combo.ActionCardName : combo.HeroCardName;
}

// A combo known from the start counts only while its partner is in the library; a learned one
// counts without it. Take a card with two MinLevel 0 combos, neither marked as learned, of which
// one has an owned partner, and a learned MinLevel 5 combo: the count is 2.
int ComboManager::LearnedComboCountForCard(const CardPtr& card) const {
    const Player* player = LoadedPlayer();
    const ComboList& cardCombos = TryGetCombosForCard(card);
    // A null card has an empty list, so it leaves here before PartnerName would dereference it.
    if (!player || cardCombos.empty()) return 0;
    std::unordered_set<std::string_view> ownedNames;
    for (const CardPtr& owned : player->Library) ownedNames.insert(owned->CardName());
    return static_cast<int>(std::ranges::count_if(cardCombos, [&](const ComboInfo* combo) {
        const std::string& partner = PartnerName(*combo, card);
        return (combo->MinLevel <= 0 && ownedNames.contains(partner)) ||
               player->HasLearnedCombo(card->CardName(), partner);
    }));
}

bool ComboManager::IsComboUnlocked(const ComboInfo& combo, bool includeCombosBeingResearched,
                                   const Player* player) const {
    if (combo.MinLevel < 1) return true;
    if (!player) player = LoadedPlayer();
    if (!player) return false;
    return player->HasLearnedCombo(combo.HeroCardName, combo.ActionCardName) ||
           (includeCombosBeingResearched && player->IsResearching(combo.Id));
}

ComboList ComboManager::GetAllCombosUnlocked() const {
    ComboList unlocked;
    for (const auto& [id, combo] : combosById) {
        if (IsComboUnlocked(*combo)) unlocked.push_back(combo);
    }
    return unlocked;
}

// The order of the tests decides which answer wins: a learned combo is reported as such even when
// the levels are too low, and one under research never gets to the level test. Without a loaded
// player, only MinLevel 0 or less counts as learned.
ComboResults ComboManager::IsValidCombo(const CardPtr& card1, const CardPtr& card2) const {
    if (!card1 || !card2) return ComboResults::TooFewCardsCombo;
    const ComboInfo* combo = FindComboFromCards(card1, card2);
    if (!combo) return ComboResults::InvalidCombo;
    const Player* player = LoadedPlayer();
    if (combo->MinLevel <= 0 || (player && player->HasLearnedCombo(card1->CardName(), card2->CardName()))) {
        return ComboResults::LearnedCombo;
    }
    if (IsComboBeingResearched(*combo)) return ComboResults::ResearchingCombo;
    if (ResearchTutorialMode || (ReachesLevelOf(*combo, card1) && ReachesLevelOf(*combo, card2))) {
        return ComboResults::ValidCombo;
    }
    return LevelTooLowFor(*combo);
}

ComboResults ComboManager::IsValidComboWithFirstSelected(const CardPtr& card) const {
    return IsValidCombo(ResearchFirstSelected, card);
}

ComboLevelReq ComboManager::GetComboLevelRequirement(const CardPtr& card1, const CardPtr& card2) const {
    switch (IsValidCombo(card1, card2)) {
        case ComboResults::UncommonLevelCombo:
        case ComboResults::RareLevelCombo:
        // A level result means that the combo was found, so the same lookup isn't null here. The
        // hero's figure comes first whatever the order of the cards: MinLevel 10 gives {10, 1}.
        case ComboResults::DiamondLevelCombo: return {FindComboFromCards(card1, card2)->MinLevel, 1};
        default: return {};
    }
}

ComboLevelReq ComboManager::GetComboLevelRequirementWithFirstSelected(const CardPtr& card) const {
    return GetComboLevelRequirement(ResearchFirstSelected, card);
}

CardPtr ComboManager::CreateComboResultCard(const CardPtr& card1, const CardPtr& card2,
                                            const std::string& resultCardName) const {
    CardPtr result = MakeCard(resultCardName);
    result->UpdateCardFromComboSources(card1, card2);
    const int rarityIndex = std::max({card1->RarityIndex(), card2->RarityIndex(), result->RarityIndex()});
    // A negative maximum can't index RarityOrder, so the result then keeps the rarity it has.
    if (rarityIndex >= 0) result->CardRarity = AlchemyCard::RarityOrder[rarityIndex];
    // Adding 1 before halving rounds an odd sum up: levels 3 and 4 give 8 / 2 = 4. The bonus is
    // read after CardRarity is set, so a result that ends up rare asks for level 5.
    const int meanLevelRoundedUp = (card1->CardLevel + card2->CardLevel + 1) / 2;
    result->UpgradeToLevel(meanLevelRoundedUp + ResultLevelBonus(*result));
    result->SetFusionRank((card1->IsChampionCard() ? card1 : card2)->GetFusionRankFromLevel());
    return result;
}

void ComboManager::LearnAllCombosFromGroup(ComboGroupType comboGroup, Player& player) const {
    if (comboGroup == ComboGroupType::None) {
        return ErrorPopup::LogAndShow("[ComboManager] Can't learn combos from group ComboGroupType.None!");
    }
    const auto group = combosByComboGroup.find(comboGroup);
    if (group == combosByComboGroup.end()) {
        return ErrorPopup::LogAndShow(
            fmt::format("[ComboManager] There are no combos listed for Combo Group {}!", comboGroup));
    }
    for (const ComboInfo* combo : group->second) {
        // Combos with MinLevel 0 or less are skipped, because IsComboUnlocked and IsValidCombo
        // accept them without a learned entry.
        if (combo->MinLevel > 0) player.LearnCombo(*combo);
    }
}

ComboManager::Candidates ComboManager::GetValidCombosInCardList(const CardList& cardList) const {
    Candidates heroSide;
    Candidates actionSide;
    Candidates available;
    CollectCandidates(cardList, heroSide, actionSide, available);
    return available;
}

// Pairs each action with the heroes gathered so far in a single pass, so it depends on the sort
// placing heroes before actions and final forms after both.
void ComboManager::CollectCandidates(const CardList& cards, Candidates& heroSide, Candidates& actionSide,
                                     Candidates& available) const {
    std::unordered_set<std::string> seenNumbers;
    for (const CardPtr& card : SortUtils::SortedByCardType(cards)) {
        if (card->IsFinalFormCard()) break;
        // Only the first copy of a CardNumber is used, so the sort also decides which copy ends up
        // in the candidates.
        if (!seenNumbers.insert(card->CardNumber).second) continue;
        AddCandidates(card, card->IsChampionCard() ? heroSide : actionSide);
        if (card->IsActionCard()) CheckAndFillCombosAvailableInfo(card, heroSide, available);
    }
}

void ComboManager::AddCandidates(const CardPtr& card, Candidates& candidates) const {
    for (const ComboInfo* combo : TryGetCombosForCard(card)) {
        ComboInfoWithCards& candidate = candidates.emplace_back(combo);
        (card->IsChampionCard() ? candidate.HeroCard : candidate.ActionCard) = card;
    }
}

void ComboManager::CheckAndFillCombosAvailableInfo(const CardPtr& card, Candidates& candidates,
                                                   Candidates& available) const {
    const Player* player = LoadedPlayer();
    const bool isHero = card->IsChampionCard();
    for (ComboInfoWithCards& candidate : candidates) {
        const ComboInfo& combo = *candidate.ComboInfo;
        if ((isHero ? combo.HeroCardName : combo.ActionCardName) != card->CardName()) continue;
        // For an action card the partner is the hero stored by AddCandidates. A partner that is
        // still null makes IsValidCombo return TooFewCardsCombo, which skips the candidate.
        if (IsValidCombo(isHero ? candidate.ActionCard : candidate.HeroCard, card) != ComboResults::ValidCombo)
            continue;
        (isHero ? candidate.HeroCard : candidate.ActionCard) = card;
        // `available` gets its own copy of the candidate, with both cards set. A combo on cooldown
        // keeps the card in `candidates` but isn't offered; with no player loaded, the cooldown
        // isn't tested.
        if (!player || !player->IsComboOnPostBattleCooldown(combo.Id)) available.push_back(candidate);
    }
}

}  // namespace Halvery::Vantrel
