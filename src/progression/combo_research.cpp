/*
 * Handles the research of card combos: starting it in a slot, telling how long it takes, and
 * suggesting what to research next. The slots and the hint live in the current player, so
 * ComboManager only reads and changes them there, and Research saves the game once they are
 * updated. A suggestion gathers candidates from the active deck, then the other decks, then the
 * library, and UpdateStatsAndGetBestCombo picks the strongest.
 */
#include <algorithm>

#include "app/analytics/analytics_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "app/net/time_manager.hpp"
#include "cards/combos/combo_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

/// The slots that levels unlock; the others are bought.
constexpr std::size_t LevelSlotCount = 3;

}  // namespace

int ResearchData::GetRemainingTime() const {
    // The interval is negative for a start in the past: 100 seconds into a research of 300 gives
    // -100 + 300 = 200. Zero or less means that the time is up.
    return static_cast<int>(TimeManager::Instance().GetTimeIntervalSinceNow(StartTime) + ResearchTime);
}

const std::string& ComboManager::ResearchAvailable() const {
    return CurrentPlayer().ResearchAvailable;
}
void ComboManager::SetResearchAvailable(std::string hint) {
    CurrentPlayer().ResearchAvailable = std::move(hint);
}
std::vector<ResearchSlotData>& ComboManager::ResearchSlots() const {
    return CurrentPlayer().Research;
}

void ComboManager::Research(const CardPtr& card1, const CardPtr& card2, int slotIndex, const std::string& gameFeature) {
    const ComboInfo* combo = FindComboFromCards(card1, card2);
    if (!combo) {
        Log::Error("Failed to find combination to research in slot {}.  Attempted {} + {}", slotIndex,
                   card1->CardName(), card2->CardName());
        return;
    }
    const CardPtr result = MakeCard(combo->FinalFormCard);
    const int duration = CalculateResearchTime(result);
    // The duration is negative when the rarity has none configured. Leaving here, before the
    // player is touched, keeps the slot and the hint as they were.
    if (duration < 0) return;

    Player& player = CurrentPlayer();
    // The caller answers for the slot: this does not ask whether it is free, and at() throws for
    // an index out of range. The slot must be filled before SaveGame below for the save to include
    // it.
    player.Research.at(slotIndex).SetResearchData({TimeManager::Instance().GetCurrentTime(), duration, combo->Id});
    CompareToAvailableResearch(card1->CardName(), card2->CardName());
    player.SendD0BundleResearchEvent();
    PlayerDataManager::Instance().SaveGame(false);
    AnalyticsManager::Instance().CorvexAnalyticProvider().SendCustomEvent("Research",
                                                                          {{"action", "start"},
                                                                           {"timeRemaining", duration},
                                                                           {"rarity", result->CardRarity},
                                                                           {"card1", card1->CardName()},
                                                                           {"card2", card2->CardName()},
                                                                           {"is_migrated", player.MigrationCompleted},
                                                                           {"gameFeature", gameFeature}});
}

void ComboManager::ResearchOnAnySlot(const CardPtr& card1, const CardPtr& card2, const std::string& gameFeature) {
    const auto& slots = ResearchSlots();
    const auto slot = std::ranges::find_if(slots, &ResearchSlotData::IsFree);
    // Takes the first free slot, and does nothing when all are taken.
    if (slot != slots.end()) Research(card1, card2, static_cast<int>(slot - slots.begin()), gameFeature);
}

int ComboManager::CalculateResearchTime(const CardPtr& resultCard) const {
    const auto& durations = GameSettings().ResearchDurationInSecondsPerRarity;
    const int rarityIndex = resultCard->RarityIndex();
    // With four durations configured, indexes 0 to 3 are valid; a rarity outside them is logged
    // and yields -1, which Research takes as a refusal.
    if (rarityIndex >= 0 && rarityIndex < std::ssize(durations)) return durations[rarityIndex];
    Log::Error("[Research] Could not find research duration for {} card {}.", resultCard->CardRarity,
               resultCard->CardName());
    return -1;
}

std::vector<int> ComboManager::GetSlotsUnlockLevel() const {
    const auto& rewards = GameDataManager::Instance().LevelUpData();
    std::vector<int> levels;
    for (int level = 0; level < std::ssize(rewards); ++level) {
        // The position in the table is the level. A missing or unreadable "Research" entry counts
        // as no slot. Should fewer than three levels be found, zeros go in front, which keeps the
        // list ascending: {5} becomes {0, 0, 5}.
        if (ParseBool(rewards[level].ValueOr("Research")).value_or(false)) levels.push_back(level);
    }
    while (levels.size() < LevelSlotCount) levels.insert(levels.begin(), 0);
    return levels;
}

bool ComboManager::AreSlotsAvailable() const {
    return std::ranges::any_of(ResearchSlots(), &ResearchSlotData::IsFree);
}

bool ComboManager::IsComboBeingResearched(const ComboInfo& combo) const {
    const PlayerPtr& player = PlayerDataManager::Instance().Player();
    // Unlike its neighbours, this can be asked before a player is loaded, and then answers false.
    return player && player->IsResearching(combo.Id);
}

void ComboManager::CompareToAvailableResearch(const std::string& cardName1, const std::string& cardName2) {
    CurrentPlayer().ConsumeResearchHint(cardName1, cardName2);
}

bool ComboManager::HasCardCombosAvailableToResearch(const CardPtr& card) const {
    const Player& player = CurrentPlayer();
    return std::ranges::any_of(TryGetCombosForCard(card), [&](const ComboInfo* combo) {
        const std::string& partner = PartnerName(*combo, card);
        // A combo counts only if its partner is a different card, the player owns at least one of
        // it, and the combo is not unlocked yet.
        return partner != card->CardName() && player.GetNumberOwned(partner) > 0 &&
               !IsComboUnlocked(*combo, true, &player);
    });
}

std::optional<ComboManager::ComboInfoWithCards> ComboManager::GetSuggestedComboAvailableForResearch() const {
    if (!AreSlotsAvailable()) return std::nullopt;
    const Player& player = CurrentPlayer();
    Candidates candidates = GetValidCombosInCardList(player.Deck());
    if (candidates.empty()) {
        for (const CardList& deck : player.SavedDecks) {
            // Compared by address, so only the active deck itself, already searched, is skipped;
            // another deck with the same cards is still looked through.
            if (&deck != &player.Deck())
                std::ranges::move(GetValidCombosInCardList(deck), std::back_inserter(candidates));
        }
    }
    if (candidates.empty()) candidates = GetValidCombosWithLibraryCards(player);
    if (candidates.empty()) return std::nullopt;
    return UpdateStatsAndGetBestCombo(candidates);
}

ComboManager::Candidates ComboManager::GetValidCombosWithLibraryCards(const Player& player) const {
    Candidates heroSide;
    Candidates actionSide;
    Candidates available;
    CollectCandidates(player.GetLibraryOnlyCards(), heroSide, actionSide, available);
    for (const CardList& deck : player.SavedDecks) {
        for (const CardPtr& card : deck) {
            if (card->IsFinalFormCard()) continue;
            // A combo joins a champion card with an action card, so each deck card is checked
            // against the library cards of the opposite side. Pairs within one deck were already
            // tried by the caller.
            CheckAndFillCombosAvailableInfo(card, card->IsChampionCard() ? actionSide : heroSide, available);
        }
    }
    return available;
}

ComboManager::ComboInfoWithCards ComboManager::UpdateStatsAndGetBestCombo(Candidates& candidates) const {
    for (ComboInfoWithCards& candidate : candidates) {
        const CardPtr result =
            CreateComboResultCard(candidate.HeroCard, candidate.ActionCard, candidate.ComboInfo->FinalFormCard);
        candidate.ComboPower = result->TotalPower();
        candidate.ResearchTime = CalculateResearchTime(result);
    }
    // The list must not be empty, which the caller makes sure of. Among equals the first wins: of
    // powers 9, 12 and 12 the second entry is returned, as a copy.
    return std::ranges::max(candidates, {}, &ComboInfoWithCards::ComboPower);
}

}  // namespace Halvery::Vantrel
