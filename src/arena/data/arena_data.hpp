/*
 * Describes the arena's data tables: weekly leagues, season leagues, daily rewards and bots. Each
 * struct lists its keys and members in a Fields template, which hands them one by one to whatever
 * visitor is passed in, so the visitor decides what is done with them.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/ordered_map.hpp"
#include "framework/namespaces.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel {

/// One weekly league.
struct ArenaTierData {
    std::string Name;
    int StarsRequired = 0;
    // Chosen over OldAward once the switch date is no longer later than the date asked about.
    int Award = 0;
    /// The award before the settings' ArenaDate.
    int OldAward = 0;
    int Fragments = 0;
    std::string Image;
    std::string Message;
    int AI = 0;

    // The texts are the keys of the data and need not match the member names, as "Frags" and
    // Fragments show. A member can be renamed freely, but changing a key breaks the match with
    // existing data.
    void Fields(auto& field) {
        field("League Name", Name);
        field("Stars Req", StarsRequired);
        field("Award", Award);
        field("OldAward", OldAward);
        field("Frags", Fragments);
        field("Image", Image);
        field("Message", Message);
        field("AI", AI);
    }
};

/// One season league.
struct SeasonRewardTierData {
    // An amount of zero or less, here or in Tokens and Frags, means that the season claim does not
    // grant that kind.
    int Gems = 0;
    int Tokens = 0;
    int Frags = 0;
    /// Keys of the seasonal card list; one card for each.
    std::vector<std::string> Cards;

    void Fields(auto& field) {
        field("Gems", Gems);
        field("Tokens", Tokens);
        field("Frags", Frags);
        // The key is singular although the member holds a list.
        field("Card", Cards);
    }
};

struct PVPDailyRewardData {
    std::vector<int> DailyCoinRewards;
    int ArenaDailyWinRewardGems = 0;

    void Fields(auto& field) {
        field("DailyCoinRewards", DailyCoinRewards);
        field("ArenaDailyWinRewardGems", ArenaDailyWinRewardGems);
    }
};

struct ArenaBotOpponent {
    /// Negative for every bot.
    int PlayerId = 0;
    std::string Name;
    std::string Portrait;
    int Level = 0;
    Vantrel::ThaumerType ThaumerType = {};
    // A combined number that Constants::ConvertPVPPowerTypeToName splits into the power's name and
    // level.
    int PVPPowerType = 0;
    int StarCount = 0;
    int BonusHealth = 0;
    // One level for the whole deck; it is applied to every card when the opponent is built.
    int CardLevel = 0;
    std::vector<std::string> Deck;
    /// Each two card names joined by a comma.
    std::vector<std::string> LearnedCombos;

    /// Every pair in both orders.
    OrderedMap<std::string, OrderedMap<std::string, bool>> GetLearnedCombosForArenaOpponent() const;

    void Fields(auto& field) {
        field("PlayerId", PlayerId);
        field("Name", Name);
        field("Portrait", Portrait);
        field("Level", Level);
        field("ThaumerType", ThaumerType);
        field("PVPPowerType", PVPPowerType);
        field("StarCount", StarCount);
        field("BonusHealth", BonusHealth);
        field("CardLevel", CardLevel);
        field("Deck", Deck);
        field("LearnedCombos", LearnedCombos);
    }
};

struct ArenaBotData {
    OrderedMap<std::string, ArenaBotOpponent> NewbieBotOpponents;

    void Fields(auto& field) { field("NewbieBotOpponents", NewbieBotOpponents); }
};

}  // namespace Halvery::Vantrel
