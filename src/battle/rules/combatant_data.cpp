/*
 * Turns a player or an opponent into the CombatantData that a battle side starts from, and holds
 * the faction rule and the PVP power lookup. Both constructors copy names, levels and portrait
 * values once, but keep starting health and the power value as callbacks that ask again at each
 * call. Both also pass their deck's card names to DetermineActiveFaction, which reads shared
 * tables, so Constants and GameDataManager must hold their data before either runs.
 */
#include "battle/rules/combatant_data.hpp"

#include <map>
#include <set>

#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "battle/rules/base_opponent.hpp"
#include "battle/rules/faction_info.hpp"
#include "battle/rules/pvp_power.hpp"
#include "battle/rules/pvp_power_info.hpp"
#include "cards/model/card_thumbnail_info.hpp"
#include "home/achievements/achievement.hpp"
#include "home/data/achievement_info.hpp"
#include "player/model/player.hpp"

namespace Halvery::Vantrel {

// Counts distinct names, so three copies of one card add one member. A card may count for several
// factions. The map is sorted by key, so when two factions reach the minimum, the one whose key
// sorts first wins, whatever the deck order.
const FactionInfo* FactionInfo::DetermineActiveFaction(const std::vector<std::string>& cardNames) {
    std::map<std::string, int> memberCounts;
    for (const std::string& name : std::set(cardNames.begin(), cardNames.end())) {
        for (const std::string& key : Constants::Instance().ReverseFactionMembershipLookup.ValueOr(name)) {
            ++memberCounts[key];
        }
    }
    GameDataManager& data = GameDataManager::Instance();
    for (const auto& [key, count] : memberCounts) {
        if (count < data.Settings().FactionMemberMinimum) continue;
        if (const FactionInfo* faction = data.FactionData().Find(key)) {
            Log::Info("Faction {} activated for deck", key);
            return faction;
        }
        // A key without faction info does not end the search; a later key may still win.
        Log::Error("Could not find faction info for key {}", key);
    }
    Log::Info("No active factions for deck");
    return nullptr;
}

Models::PVPPower::PVPPower(const std::string& powerName) {
    GameDataManager& data = GameDataManager::Instance();
    const PVPPowerInfo* info = data.PVPPowersData().Find(powerName);
    if (!info) return;
    PowerName = info->Name;
    PowerType = info->PowerType;
    Title = info->Title;
    Description = info->Description;
    Level = info->Level;
    ThaumerType = info->ThaumerType;
    AchievementName = info->AchievementName;
    Achievement = data.AchievementData().Find(AchievementName);
}

}  // namespace Halvery::Vantrel

namespace Halvery::ThaumerCore::Battle {

// PVPPowerLevel reads the PVPPower member, which works because members are initialized in the
// order the struct declares them; keep PVPPower declared first. A player without a power gets
// level 0.
CombatantData::CombatantData(const PlayerPtr& player)
    : Name(player->PlayerName),
      ThaumerType(player->ThaumerType),
      PVPPower(player->PVPPowerName),
      PVPPowerLevel(PVPPower.empty() ? 0 : player->AlchemyPowerLevels.ValueOr(PVPPower)),
      Level(player->Level),
      BonusHealth(player->MaxHealthIncrease),
      MaxComboMeter(player->MaxComboMeter),
      GetStartingHealth([] { return GameSettings().StartingHealth; }),
      GetCurrentPVPPowerValue([player] { return player->GetCurrentPVPPowerValue(); }) {
    std::vector<std::string> cardNames;
    for (const CardPtr& card : player->Deck()) cardNames.push_back(card->CardName());
    ActiveFaction = FactionInfo::DetermineActiveFaction(cardNames);

    const Achievement portrait(player->SelectedPortrait);
    Avatar = portrait.Image();
    PortraitOffset = portrait.ImageOffset();
    PortraitScale = portrait.ImageScale();
    IsLeftFacingPortrait = portrait.IsLeftFacing();
}

CombatantData::CombatantData(const std::shared_ptr<BaseOpponent>& opponent)
    : Name(opponent->Name),
      Avatar(opponent->Portrait),
      ActiveFaction(FactionInfo::DetermineActiveFaction(opponent->Deck)),
      MaxComboMeter(opponent->MaxComboMeter),
      GetStartingHealth([opponent] { return opponent->GetStartingHealth(); }),
      GetCurrentPVPPowerValue([opponent] { return opponent->GetCurrentPVPPowerValue(); }),
      OnRightSide(true) {
    const PortraitData portrait = opponent->GetPortraitData();
    // Mirrors x for the right side: (10, 5) becomes (-10, 5).
    PortraitOffset = {-portrait.Offset.x, portrait.Offset.y};
    PortraitScale = portrait.Scale;
    IsLeftFacingPortrait = portrait.IsLeftFacing;

    const OpponentProfile profile = opponent->GetProfile();
    ThaumerType = profile.ThaumerType;
    PVPPower = profile.PVPPower;
    PVPPowerLevel = profile.PVPPowerLevel;
    Level = profile.Level;
    BonusHealth = profile.BonusHealth;
}

}  // namespace Halvery::ThaumerCore::Battle
