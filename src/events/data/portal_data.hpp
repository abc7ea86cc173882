/*
 * Holds the game data of portal events: the schedule, the tiers with their rewards, and the bosses
 * by difficulty. Each data type names its keys in Fields. A tier sets up the boss through Init,
 * which picks an entry of Difficulty and takes over cost and rewards; the getters then serve the
 * battle from there. As a boss is shared between events, it keeps the state of the last Init or
 * SetDifficulty until the next one.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/rules/base_opponent.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/ordered_map.hpp"
#include "shop/data/sprite_data.hpp"

namespace Halvery::Vantrel {

/// One entry of the schedule of portal events.
struct PortalConfigData {
    std::string PortalKey;
    std::string BossKey;
    std::string BGEKey;
    /// The event's identity in the player's save.
    std::string SaveName;
    std::string EventPassShopItemKey;
    std::string DisplayName;
    // Both timestamps are Unix time in seconds; StartDate and EndDate convert them.
    std::int64_t StartTimestamp = 0;
    std::int64_t EndTimestamp = 0;
    std::optional<SpriteData> BackgroundImageData;
    std::string BattlegroundEffectsIcon;

    DateTime StartDate() const { return DateTime::FromUnixSeconds(StartTimestamp); }
    DateTime EndDate() const { return DateTime::FromUnixSeconds(EndTimestamp); }

    void Fields(auto& field) {
        field("PortalKey", PortalKey);
        field("BossKey", BossKey);
        field("BGEKey", BGEKey);
        field("SaveName", SaveName);
        field("EventPassShopItemKey", EventPassShopItemKey);
        field("DisplayName", DisplayName);
        field("StartTimestamp", StartTimestamp);
        field("EndTimestamp", EndTimestamp);
        field("BackgroundImage", BackgroundImageData);
        field("BattlegroundEffectsIcon", BattlegroundEffectsIcon);
    }
};

struct PortalRewardData {
    std::string RewardType;
    std::string RewardValue;

    void Fields(auto& field) {
        field("RewardType", RewardType);
        field("RewardValue", RewardValue);
    }
};

struct PortalTierData {
    // Looked up as text among the boss's difficulties; below 1 it counts as 1.
    int BossDifficulty = 0;
    // Becomes the boss's gold reward, which PortalMode names as the coins for a win.
    int BattleCoinsReward = 0;
    int EnergyCost = 0;
    int Exp = 0;
    /// The wins in the whole event at which this tier is completed.
    int WinRequirement = 0;
    std::vector<PortalRewardData> FreeRewards;
    std::vector<PortalRewardData> PaidRewards;

    void Fields(auto& field) {
        field("BossDifficulty", BossDifficulty);
        field("BattleCoinsReward", BattleCoinsReward);
        field("EnergyCost", EnergyCost);
        field("Exp", Exp);
        field("WinRequirement", WinRequirement);
        field("FreeRewards", FreeRewards);
        field("PaidRewards", PaidRewards);
    }
};

struct PortalData {
    std::string PortalKey;
    std::string ComboCard;
    /// By tier number as text, from "1".
    OrderedMap<std::string, PortalTierData> Tiers;
    std::vector<std::string> PrizePool;

    void Fields(auto& field) {
        field("PortalKey", PortalKey);
        field("ComboCard", ComboCard);
        field("Tiers", Tiers);
        // This key has a space, unlike the others.
        field("Prize Pool", PrizePool);
    }
};

// The stats are read from here whenever they are needed, while the deck and texts are copied into
// the boss by SetDifficulty.
struct PortalBossDifficultyItemData {
    int BossHealth = 0;
    int CardChoice = 0;
    int CardLevel = 0;
    int ComboChance = 0;
    std::vector<std::string> Deck;
    std::string Name;
    std::string DefeatText;
    std::string Description;
    std::string Nickname;
    std::string Portrait;

    void Fields(auto& field) {
        field("BossHealth", BossHealth);
        field("CardChoice", CardChoice);
        field("CardLevel", CardLevel);
        field("ComboChance", ComboChance);
        field("Deck", Deck);
        field("Name", Name);
        field("DefeatText", DefeatText);
        field("Description", Description);
        field("Nickname", Nickname);
        field("Portrait", Portrait);
    }
};

/// The boss of a portal event, shared by all events that name it.
class PortalOpponent : public BaseOpponent {
public:
    // Keyed by the difficulty as text. The order matters, since the first entry stands in for an
    // unknown difficulty.
    OrderedMap<std::string, PortalBossDifficultyItemData> Difficulty;
    // Key of the entry in use. PortalMode also reads it as a number to decide on an infinite deck.
    std::string PortalDifficulty;
    int PortalEnergyCost = 0;
    int PortalExp = 0;
    int PortalBattleCoinsReward = 0;

    // Must run, directly or through Init, before the stats are read, and again when another event
    // uses the same boss.
    void SetDifficulty(int difficulty);
    /// Takes the difficulty, the cost and the rewards of a tier.
    void Init(const PortalTierData& tierData);

    int GetStartingHealth() const override { return Current().BossHealth; }
    int GetCardLevel() const override { return Current().CardLevel; }
    int GetComboChance() const override { return Current().ComboChance; }
    int GetExpReward() const override { return PortalExp; }
    int GetGoldReward() const override { return PortalBattleCoinsReward; }
    int GetCardChoice() const override { return Current().CardChoice; }
    int GetEnergyCost() const override { return PortalEnergyCost; }

private:
    // Needs a key that is present. SetDifficulty picks one that exists whenever Difficulty is not
    // empty.
    const PortalBossDifficultyItemData& Current() const { return Difficulty.at(PortalDifficulty); }
};

struct PortalBossData {
    // Created with the data, so that Fields has a boss to fill from the start.
    std::shared_ptr<PortalOpponent> Opponent = std::make_shared<PortalOpponent>();

    void Fields(auto& field) { field("Difficulty", Opponent->Difficulty); }
};

}  // namespace Halvery::Vantrel
