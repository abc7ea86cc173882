/*
 * Describes a goblin as a battle opponent with one set of figures. Its getters read entry 0 of the
 * lists that AdventureOpponent indexes by mastery tier, so a goblin does not grow with mastery.
 */
#pragma once

#include <string>

#include "battle/rules/base_opponent.hpp"

namespace Halvery::Vantrel {

class GoblinOpponent : public BaseOpponent {
public:
    std::string GoblinId;
    /// What the world map shows at the goblin's location.
    std::string Template;
    std::string RewardsLootBox;
    int OnyxChance = 0;
    bool IsOptimal = false;

    int GetStartingHealth() const override { return EntryOr(BossHealth, 0, 0); }
    int GetOnyxChance() const override { return OnyxChance; }
    int GetCardLevel() const override { return EntryOr(CardLevel, 0, 1); }
    int GetComboChance() const override { return EntryOr(ComboChance, 0, 0); }
    /// The coins of the current goblin's reward.
    int GetGoldReward() const override;
    int GetCardChoice() const override { return EntryOr(CardChoice, 0, 0); }

    void Fields(auto& field) {
        // The base passes the shared battle fields; without this call the visitor would see just
        // the goblin's own.
        BaseOpponent::Fields(field);
        field("GoblinId", GoblinId);
        field("Template", Template);
        field("RewardsLootBox", RewardsLootBox);
        field("OnyxChance", OnyxChance);
        field("IsOptimal", IsOptimal);
    }
};

}  // namespace Halvery::Vantrel
