#pragma once

#include <optional>

#include "cards/model/card_fwd.hpp"
#include "progression/research_data.hpp"

/// Speeding up and collecting the loaded player's research. Starting it is the `ComboManager`'s.
namespace Halvery::Vantrel::ResearchRules {

/// New cards that stand for a research's combo.
struct ComboCards {
    CardPtr Hero;
    CardPtr Action;
    CardPtr Result;
};

/// While the research tutorial runs.
bool IsSpeedUpFree();
/// Each started hour counts.
int SpeedUpPrice(int remainingSeconds, int pricePerHour);
/// It stays in its slot until it is collected.
void FinishAtOnce(int slotIndex);

/// None when the game data no longer has the combo.
std::optional<ComboCards> CardsOf(const ResearchData& research);
/// Teaches the combo, empties the slot and saves.
void Collect(int slotIndex, const ComboCards& cards);
/// Frees a slot whose combo the game data no longer has.
void Discard(int slotIndex);
bool IsAnyFinished();

}  // namespace Halvery::Vantrel::ResearchRules
