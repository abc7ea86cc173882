#pragma once

#include <string>

#include "engine/core/named_enum.hpp"

namespace Halvery::Vantrel {

/// The combos learned with each franchise's starter deck.
NAMED_ENUM(ComboGroupType, None, WENK_Starter, ORVY_Starter, QUIB_Starter);

/// The last three say that the hero's level is too low, and are named after the rarity of the result.
NAMED_ENUM(ComboResults, ValidCombo, InvalidCombo, LearnedCombo, ResearchingCombo, TooFewCardsCombo, UncommonLevelCombo,
           RareLevelCombo, DiamondLevelCombo);

/// One record of the game data "ComboData".
struct ComboInfo {
    std::string Id;
    std::string HeroCardName;
    std::string ActionCardName;
    std::string FinalFormCard;
    /// The hero level needed to research it; 0 or less when it is known from the start.
    int MinLevel = 0;
    ComboGroupType ComboGroup = ComboGroupType::None;

    void Fields(auto& field) {
        field("Id", Id);
        field("HeroCardName", HeroCardName);
        field("ActionCardName", ActionCardName);
        field("FinalFormCard", FinalFormCard);
        field("MinLevel", MinLevel);
        field("ComboGroup", ComboGroup);
    }
};

struct ComboLevelReq {
    int ChampionLevelReq = 0;
    int ActionLevelReq = 0;
};

}  // namespace Halvery::Vantrel
