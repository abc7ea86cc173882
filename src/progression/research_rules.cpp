/*
 * Prices the speed-up of a research, and finishes, collects or discards the one in a given slot of
 * the current player. Finishing only moves the start time, so the research stays in its slot until
 * Collect or Discard empties the slot and saves the game.
 */
#include "progression/research_rules.hpp"

#include <algorithm>
#include <cmath>

#include "app/analytics/analytics_manager.hpp"
#include "app/net/time_manager.hpp"
#include "cards/combos/combo_manager.hpp"
#include "engine/core/log.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel::ResearchRules {

bool IsSpeedUpFree() {
    constexpr int FirstPaidStep = 100;
    return TutorialManager::Instance().ResearchTutorialCurrentStep() < FirstPaidStep;
}

// Rounds up to whole hours: at 10 per hour, 3600 seconds cost 10 and 3601 cost 20. The cast to
// float keeps the fraction that ceil needs.
int SpeedUpPrice(int remainingSeconds, int pricePerHour) {
    if (IsSpeedUpFree()) return 0;
    return static_cast<int>(std::ceil(static_cast<float>(remainingSeconds) / 3600)) * pricePerHour;
}

void FinishAtOnce(int slotIndex) {
    // Sets the start back by the full duration: a research of 7200 seconds then counts as begun
    // two hours ago. An empty slot is left alone.
    if (auto& research = CurrentPlayer().Research.at(slotIndex).ResearchData)
        research->ChangeStartTime(TimeManager::Instance().GetCurrentTime() -
                                  std::chrono::seconds(research->ResearchTime));
}

std::optional<ComboCards> CardsOf(const ResearchData& research) {
    const ComboInfo* combo = ComboManager::Instance().FindComboFromId(research.ComboId);
    if (!combo) return std::nullopt;
    return ComboCards{MakeCard(combo->HeroCardName), MakeCard(combo->ActionCardName), MakeCard(combo->FinalFormCard)};
}

void Collect(int slotIndex, const ComboCards& cards) {
    Player& player = CurrentPlayer();
    // The slot is emptied and the game saved even when this lookup finds no combo to learn.
    if (const ComboInfo* combo = ComboManager::Instance().FindComboFromCards(cards.Hero, cards.Action))
        player.LearnCombo(*combo);
    player.Research.at(slotIndex).DeleteResearchData();
    PlayerDataManager::Instance().SaveGame(false);
    Analytics().SendCustomEvent("Research", {{"action", "completed"},
                                             {"timeRemaining", 0},
                                             {"rarity", cards.Result->CardRarity},
                                             {"card1", cards.Hero->CardName()},
                                             {"card2", cards.Action->CardName()},
                                             {"is_migrated", player.MigrationCompleted}});
}

void Discard(int slotIndex) {
    // The slot must hold a research, because its combo id is logged before the slot is emptied.
    ResearchSlotData& slot = CurrentPlayer().Research.at(slotIndex);
    Log::Error("[Research] Emptying slot {}: there is no combo {}.", slotIndex, slot.ResearchData->ComboId);
    slot.DeleteResearchData();
    PlayerDataManager::Instance().SaveGame(false);
}

bool IsAnyFinished() {
    // Without a loaded player the answer is false.
    const PlayerPtr& player = PlayerDataManager::Instance().Player();
    return player && std::ranges::any_of(player->Research, [](const ResearchSlotData& slot) {
               return !slot.IsLocked && slot.ResearchData && slot.ResearchData->GetRemainingTime() <= 0;
           });
}

}  // namespace Halvery::Vantrel::ResearchRules
