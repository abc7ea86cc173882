/*
 * Describes the cards a new player receives and the choices that steer the tutorials.
 * StarterDeckInfo is the outer record and nests one struct for the upgrade and recycle tutorial
 * and one for research. As in the settings, a Fields template passes each key and member to the
 * caller's visitor, and members that are not set keep their defaults. Known combos can be given in
 * two forms, and IsUsingOldResearchData tells readers which one applies.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cards/combos/combo_info.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

// The list starts empty while both indices start at 0, so a default index does not imply that a
// card exists there.
struct UpgradeRecycleFTUEInfo {
    std::vector<std::string> UpgradeRecycleTutorialCards;
    int UpgradeCardIndex = 0;
    int RecycleCardIndex = 0;
    bool RecycleFirstPack = false;
    bool ForceRecycleFTUECardReward = false;

    void Fields(auto& field) {
        field("UpgradeRecycleTutorialCards", UpgradeRecycleTutorialCards);
        field("UpgradeCardIndex", UpgradeCardIndex);
        field("RecycleCardIndex", RecycleCardIndex);
        field("RecycleFirstPack", RecycleFirstPack);
        field("ForceRecycleFTUECardReward", ForceRecycleFTUECardReward);
    }
};

struct ResearchFTUEInfo {
    std::vector<std::string> ResearchFTUECards;
    std::string ResearchFTUECard1;
    std::string ResearchFTUECard2;
    int ResearchFTUECardIndex1 = 0;
    int ResearchFTUECardIndex2 = 0;
    bool CharacterOnLeftForCard1 = false;
    bool CharacterOnLeftForCard2 = false;

    void Fields(auto& field) {
        field("ResearchFTUECards", ResearchFTUECards);
        field("ResearchFTUECard1", ResearchFTUECard1);
        field("ResearchFTUECard2", ResearchFTUECard2);
        field("ResearchFTUECardIndex1", ResearchFTUECardIndex1);
        field("ResearchFTUECardIndex2", ResearchFTUECardIndex2);
        field("CharacterOnLeftForCard1", CharacterOnLeftForCard1);
        field("CharacterOnLeftForCard2", CharacterOnLeftForCard2);
    }
};

/// What a new player starts with, and the cards and places of the tutorials.
struct StarterDeckInfo {
    std::vector<std::string> Deck;
    /// Further cards, added to the library only.
    std::vector<std::string> Library;
    std::vector<std::string> FirstPack;
    /// The older form of the known combos: two card names separated by a comma.
    std::optional<std::vector<std::string>> Research;
    // The newer form of the known combos. A value other than None takes precedence over Research,
    // even if the record contains both.
    ComboGroupType ResearchedComboGroup = ComboGroupType::None;
    std::vector<std::string> TutorialCards;
    int TutorialCardPickTurn1 = 4;
    int TutorialCardPickTurn2 = 4;
    std::string TutorialWorld;
    std::string TutorialOpponentPronoun;
    std::string TutorialCharacterID;
    // Qualified because the member has the same name as its type.
    Vantrel::UpgradeRecycleFTUEInfo UpgradeRecycleFTUEInfo;
    Vantrel::ResearchFTUEInfo ResearchFTUEInfo;

    // Tests whether Research has a value, not whether it has entries, so an empty list with no
    // group still gives true. With neither form present the result is false, so false does not
    // prove that a group is set.
    bool IsUsingOldResearchData() const { return Research && ResearchedComboGroup == ComboGroupType::None; }

    void Fields(auto& field) {
        field("Deck", Deck);
        field("Library", Library);
        field("FirstPack", FirstPack);
        field("Research", Research);
        field("ResearchedComboGroup", ResearchedComboGroup);
        field("TutorialCards", TutorialCards);
        field("TutorialCardPickTurn1", TutorialCardPickTurn1);
        field("TutorialCardPickTurn2", TutorialCardPickTurn2);
        field("TutorialWorld", TutorialWorld);
        field("TutorialOpponentPronoun", TutorialOpponentPronoun);
        field("TutorialCharacterID", TutorialCharacterID);
        field("UpgradeRecycleFTUEInfo", UpgradeRecycleFTUEInfo);
        field("ResearchFTUEInfo", ResearchFTUEInfo);
    }
};

}  // namespace Halvery::Vantrel
