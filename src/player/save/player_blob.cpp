/*
 * Converts a player's save between memory and JSON. SaveDocument names the saved members once, and
 * both directions use that list: the PlayerBlob converter writes or reads a JSON tree, while
 * WriteSaveText streams text through FieldTextWriter without first building a tree of the whole
 * save. The streamed text has to agree with the tree, so a change in how a card list or JSON
 * object is written must be made for both. PityCounts and FragmentInfo have their own converters
 * because their saved shape differs from the one in memory.
 */
#include "player/save/player_blob.hpp"

#include <limits>

#include "cards/model/card_json.hpp"
#include "engine/core/json_text.hpp"
#include "player/save/save_text.hpp"

namespace Halvery::Vantrel {

// The limit is -2147483648 seconds, in December 1901. Using "at or below" recognizes an unset date
// both before a save, when it may lie much earlier, and after clamping. One second later,
// -2147483647, already counts as a set date.
bool IsUnsetDate(DateTime date) {
    return date.UnixSeconds() <= std::numeric_limits<std::int32_t>::min();
}

}  // namespace Halvery::Vantrel

namespace Engine {
namespace {

using Halvery::Vantrel::CardList;
using Halvery::Vantrel::CardPtr;
using Halvery::Vantrel::FragmentInfo;
using Halvery::Vantrel::PityCounts;
using Halvery::Vantrel::Models::PlayerBlobVersioning::PlayerBlob;

// Shares one JSON object with the entries of FragmentInfo::Values, so no entry there may use this
// name for anything else.
constexpr std::string_view FragmentCardKey = "card";

// Exists only during conversion: in memory a counter is a plain int, and the field name here
// supplies the key of the saved object.
struct PityCounter {
    int Value = 0;

    void Fields(auto& field) { field("Value", Value); }
};

/// The save's member list, kept out of the header that nearly every file includes. Stored saves depend on every
/// spelling here.
template <class Record>
struct SaveDocument {
    // A reference, so reading fills the caller's record directly, and the record must outlive this
    // wrapper. Record is const when writing and non-const when reading.
    Record& Blob;

    // Calls field once for each saved member; the type of field decides whether that call writes
    // or reads. The order of the calls is the order of the keys in streamed text. A new member of
    // the blob is not saved until it has a line here.
    void Fields(auto& field) {
        using enum FieldOption;
        field("Version", Blob.Version);
        field("cachedOpponents", Blob.CachedOpponents);
        field("playerName", Blob.PlayerName);
        field("thaumerType", Blob.ThaumerType);
        // The key need not match the member's name, as with lteCardLimits, playerMilestones and
        // lastEnergy further down. Renaming the C++ member is harmless as long as the quoted key
        // stays.
        field("pvpPlayerId", Blob.PlayerId);
        field("playerGUID", Blob.PlayerGUID);
        // OmitEmpty leaves the key out when the value is empty. That loses nothing here, since an
        // empty text already stands for "none".
        field("pvpPowerName", Blob.PVPPowerName, OmitEmpty);
        field("userFlags", Blob.UserFlags);
        field("maxLevelCards", Blob.MaxLevelCards);
        field("cardsUpgradedByLevel", Blob.CardsUpgradedByLevel);
        field("fusedCards", Blob.FusedCards);
        field("isPaying", Blob.IsPaying);
        field("gamesWon", Blob.GamesWon);
        field("gamesLost", Blob.GamesLost);
        field("pvpGamesWon", Blob.PVPGamesWon);
        field("pvpGamesLost", Blob.PVPGamesLost);
        field("arenaGamesWon", Blob.ArenaGamesWon);
        field("arenaGamesLost", Blob.ArenaGamesLost);
        field("arenaWinStreak", Blob.ArenaWinStreak);
        field("soundOn", Blob.SoundOn);
        field("musicOn", Blob.MusicOn);
        field("currentBattleSpeed", Blob.CurrentBattleSpeed);
        field("discoveredCards", Blob.DiscoveredCards);
        field("learnedCombos", Blob.LearnedCombos);
        field("learnedComboResults", Blob.LearnedComboResults);
        field("totalLearnedCombos", Blob.TotalLearnedCombos);
        field("selectedPortrait", Blob.SelectedPortrait);
        field("lastEditDeckVisit", Blob.LastEditDeckVisit);
        field("adventureWorldProgress", Blob.AdventureWorldProgress);
        field("saleUnlockTime", Blob.SaleUnlockTime);
        field("firstDeck", Blob.FirstDeck, OmitEmpty);
        field("savedDecks", Blob.SavedDecks);
        field("usedDecks", Blob.UsedDecks);
        field("savedThaumerPowers", Blob.SavedThaumerPowers);
        field("currentDeckSaveIndex", Blob.CurrentDeckSaveIndex);
        field("library", Blob.Library);
        field("researchAvailable", Blob.ResearchAvailable, OmitEmpty);
        field("research", Blob.Research);
        field("achievementList", Blob.AchievementList);
        field("alchemyPowerLevels", Blob.AlchemyPowerLevels);
        field("playerBucketRandomNum", Blob.PlayerBucketRandomNum);
        field("installDate", Blob.InstallDate);
        field("installDateOriginal", Blob.InstallDateOriginal);
        field("migrationCompleted", Blob.MigrationCompleted);
        field("hasSeenPackAd", Blob.HasSeenPackAd);
        field("lastExitTime", Blob.LastExitTime);
        field("lastServerSaveDate", Blob.LastServerSaveDate);
        field("totalPlayTime", Blob.TotalPlayTime);
        field("goblinLocationPath", Blob.GoblinLocationPath);
        field("nextGoblinLocationPath", Blob.NextGoblinLocationPath);
        field("goblinDifficulty", Blob.GoblinDifficulty);
        field("goblinId", Blob.GoblinId, OmitEmpty);
        field("goblinReward", Blob.GoblinReward);
        field("lastGoblinTime", Blob.LastGoblinTime);
        field("nextGoblinDifficulty", Blob.NextGoblinDifficulty);
        field("nextGoblinId", Blob.NextGoblinId, OmitEmpty);
        field("nextGoblinReward", Blob.NextGoblinReward);
        field("goblinStreaks", Blob.GoblinStreaks);
        field("goblinBattleAttempts", Blob.GoblinBattleAttempts);
        field("gkPlayerId", Blob.GKPlayerId, OmitEmpty);
        field("spinsPurchased", Blob.SpinsPurchased);
        field("lteCardLimits", Blob.PortalCardLimits);
        field("lteGatchaPrice", Blob.PortalGatchaPrice, OmitEmpty);
        field("hasOptedOutTracking", Blob.HasOptedOutTracking);
        field("arenaRank", Blob.ArenaRank);
        field("currentLeague", Blob.CurrentLeague);
        field("season2League", Blob.Season2League);
        field("arenaWeeklyPlays", Blob.ArenaWeeklyPlays);
        field("fragments", Blob.Fragments);
        field("heroicDeck", Blob.HeroicDeck);
        field("heroicOrbCount", Blob.HeroicOrbCount);
        field("heroicThaumerType", Blob.HeroicThaumerType);
        field("heroicPvpPowerName", Blob.HeroicPvpPowerName, OmitEmpty);
        field("lastClaimedHeroicPrize", Blob.LastClaimedHeroicPrize, OmitEmpty);
        field("heroicRank", Blob.HeroicRank);
        field("heroicTier", Blob.HeroicTier);
        field("heroicTrialFailed", Blob.HeroicTrialFailed);
        field("heroicContinuesToday", Blob.HeroicContinuesToday);
        field("heroicRefillsToday", Blob.HeroicRefillsToday);
        field("heroicAttemptProgress", Blob.HeroicAttemptProgress);
        field("heroicRewardProgress", Blob.HeroicRewardProgress);
        field("heroicWeeklyWins", Blob.HeroicWeeklyWins);
        field("heroicWeeklyLosses", Blob.HeroicWeeklyLosses);
        field("heroicWeeklyAttempts", Blob.HeroicWeeklyAttempts);
        field("heroicTotalWins", Blob.HeroicTotalWins);
        field("heroicTotalLosses", Blob.HeroicTotalLosses);
        field("heroicTotalAttempts", Blob.HeroicTotalAttempts);
        field("heroicCurrentAttemptScore", Blob.HeroicCurrentAttemptScore);
        field("heroicDailyHighScore", Blob.HeroicDailyHighScore);
        field("heroicCurrentAttemptTurns", Blob.HeroicCurrentAttemptTurns);
        field("heroicDailyTurns", Blob.HeroicDailyTurns);
        field("heroicWeeklyTurns", Blob.HeroicWeeklyTurns);
        field("lastClaimedHeroicDate", Blob.LastClaimedHeroicDate);
        field("pendingHeroicDailyReset", Blob.HeroicDailyResetNotificationPending);
        field("heroicScoreDebt", Blob.HeroicScoreDebt);
        field("maxComboMeter", Blob.MaxComboMeter);
        field("aiLogicByTier", Blob.AILogicByTier, OmitEmpty);
        field("playerDeckStrength", Blob.PlayerDeckStrength);
        field("arenaStart", Blob.ArenaStart);
        field("lastClaimedArenaSeasonDate", Blob.LastClaimedArenaSeasonDate);
        field("lastClaimedArenaSeasonPrize", Blob.LastClaimedArenaSeasonPrize, OmitEmpty);
        field("lastClaimedArenaDate", Blob.LastClaimedArenaDate);
        field("lastClaimedArenaPrize", Blob.LastClaimedArenaPrize, OmitEmpty);
        field("lastUsedClientVersion", Blob.LastUsedClientVersion, OmitEmpty);
        field("playerMilestones", Blob.AttributionMilestones);
        field("loginRewardStatus", Blob.LoginRewardStatus);
        field("loginPromptTotalViews", Blob.LoginPromptTotalViews);
        field("dailyLoginRewardsLastClaimedTime", Blob.DailyLoginRewardsLastClaimedTime);
        field("dailyLoginRewardsCurrentStreakDay", Blob.DailyLoginRewardsCurrentStreakDay);
        field("dailyLoginRewardsRecentConsecutiveCompletions", Blob.DailyLoginRewardsRecentConsecutiveCompletions);
        field("deckSlotsUnlocked", Blob.DeckSlotsUnlocked);
        field("androidInAppReviewLastAttemptTime", Blob.InAppReviewLastPromptTime);
        field("lootPityCounts", Blob.LootPityCounts);
        field("initialWorld", Blob.InitialWorld, OmitEmpty);
        field("lastPlayedWorld", Blob.LastPlayedWorld, OmitEmpty);
        field("lastPlayedMap", Blob.LastPlayedMap);
        field("arenaRequirementsMet", Blob.ArenaRequirementsMet);
        // This spelling is the stored key. Correcting it would cut existing saves off from their
        // value.
        field("researcRequirementsMet", Blob.ResearchRequirementsMet);
        field("dailyLoginRewardsRequirementsMet", Blob.DailyLoginRewardsRequirementsMet);
        field("deckSaveIndices", Blob.DeckSaveIndices);
        field("savedDeckNames", Blob.SavedDeckNames);
        field("playerServiceMessagesFlags", Blob.PlayerServiceMessagesFlags);
        field("level", Blob.Level);
        field("experience", Blob.Experience);
        field("experienceForEnergyRefill", Blob.ExperienceForEnergyRefill);
        field("currentEnergy", Blob.CurrentEnergy);
        field("currencyBalance", Blob.CurrencyBalance);
        field("premiumBalance", Blob.PremiumBalance);
        field("dustBalance", Blob.DustBalance);
        field("pvpCurrencyBalance", Blob.PVPCurrencyBalance);
        field("heroicCurrencyBalance", Blob.HeroicCurrencyBalance);
        field("lastEnergy", Blob.LastEnergyTime);
        field("maxHealthIncrease", Blob.MaxHealthIncrease);
        field("starCount", Blob.StarCount);
        field("heroicHealth", Blob.HeroicHealth);
        field("heroicEnergy", Blob.HeroicEnergy);
        field("heroicPoints", Blob.HeroicPoints);
    }
};

// Numbers and booleans are never empty, so OmitEmpty does not drop a 0 or a false. Null is not
// empty here either; the caller tests for it separately.
bool IsEmpty(const Json& json) {
    return (json.is_string() && json.get_string().empty()) || (json.is_array() && json.get_array().empty()) ||
           (json.is_object() && json.get_object().empty());
}

/// Writes each member as the tree would hold it, the card lists and JSON objects straight from the record.
struct FieldTextWriter {
    JsonTextWriter& Out;

    template <class T>
    void operator()(std::string_view name, const T& value, FieldOption option = FieldOption::None) {
        // The match is on the exact type. An optional JSON object such as CachedOpponents takes
        // the other branch, where a value that converts to null is left out.
        if constexpr (std::is_same_v<T, CardList> || std::is_same_v<T, std::vector<CardList>> ||
                      std::is_same_v<T, JsonObject>) {
            // Tested on the record itself, as no tree exists to ask. An empty savedDecks, which
            // lacks OmitEmpty, is still written as [].
            if (value.empty() && option == FieldOption::OmitEmpty) return;
            Out.Key(name);
            Write(value);
        } else {
            const Json json = ToJson(value);
            // Null is dropped with or without the option. An empty PVPPowerName converts to "" and
            // is left out because of OmitEmpty, while an empty PlayerName is written as "". The
            // test has to come before the key, or a key without a value would end up in the text.
            if (json.is_null() || (IsEmpty(json) && option == FieldOption::OmitEmpty)) return;
            Out.Key(name);
            Out.Write(json);
        }
    }

    void Write(const CardList& cards) { Halvery::Vantrel::CardJson::WriteCards(Out, cards); }
    void Write(const std::vector<CardList>& decks) {
        Out.BeginArray();
        // Empty decks are not skipped: a deck's position is its slot, so dropping one would shift
        // the decks after it.
        for (const CardList& deck : decks) Write(deck);
        Out.EndArray();
    }
    void Write(const JsonObject& object) { Out.Write(object); }
};

}  // namespace

// Gives the save as a tree; WriteSaveText gives the same members directly as text.
Json JsonConverter<PlayerBlob>::Write(const PlayerBlob& value) {
    return ToJson(SaveDocument<const PlayerBlob>{value});
}

void JsonConverter<PlayerBlob>::Read(const Json& json, PlayerBlob& value, JsonReader& reader) {
    // Needs a name because Read takes it by non-const reference. It refers to value, so nothing
    // has to be copied back afterwards.
    SaveDocument<PlayerBlob> document{value};
    JsonConverter<SaveDocument<PlayerBlob>>::Read(json, document, reader);
}

Json JsonConverter<PityCounts>::Write(const PityCounts& value) {
    JsonObject counters;
    // A table "chest" with count 7 becomes {"chest": {"Value": 7}}, which Read below turns back
    // into 7.
    for (const auto& [table, count] : value) counters[table] = ToJson(PityCounter{count});
    return counters;
}

void JsonConverter<PityCounts>::Read(const Json& json, PityCounts& value, JsonReader& reader) {
    OrderedMap<std::string, PityCounter> counters;
    JsonConverter<decltype(counters)>::Read(json, counters, reader);
    // Cleared so that a table absent from the JSON does not keep its old count. As this follows
    // the read into a separate map, an exception during that read leaves value as it was.
    value.clear();
    for (const auto& [table, counter] : counters) value[table] = counter.Value;
}

Json JsonConverter<FragmentInfo>::Write(const FragmentInfo& value) {
    // A copy, so that adding the card below does not change the fragment's own Values.
    JsonObject record = value.Values;
    // Read puts the whole object into Values, so an entry for the card may already be there; this
    // replaces it with the card's present state.
    if (value.Card) record[FragmentCardKey] = ToJson(value.Card);
    return record;
}

void JsonConverter<FragmentInfo>::Read(const Json& json, FragmentInfo& value, JsonReader& reader) {
    // Takes the whole object, the card's entry included. The next line reads that same entry again
    // as a typed card.
    JsonConverter<JsonObject>::Read(json, value.Values, reader);
    reader.Read(Member(json, FragmentCardKey), value.Card, FragmentCardKey);
}

}  // namespace Engine

namespace Halvery::Vantrel::Models::PlayerBlobVersioning {

// Produces the save text in one pass over the field list, so only the members that FieldTextWriter
// converts through Json need small temporary trees.
std::string WriteSaveText(const PlayerBlob& blob) {
    // The library makes most of a save, at about 200 bytes a card.
    constexpr std::size_t BytesPerCard = 256;
    constexpr std::size_t BytesBesideTheLibrary = 64 << 10;
    Engine::JsonTextWriter out;
    // An estimate that spares the buffer repeated growth, not a limit on the save. A library of
    // 1000 cards reserves 256 * 1000 + 65536 = 321536 bytes. The second part has to cover
    // everything else, the saved decks included.
    out.Reserve(BytesPerCard * blob.Library.size() + BytesBesideTheLibrary);
    Engine::FieldTextWriter fields{out};
    // FieldTextWriter writes only keys and values, so the enclosing object must be opened before
    // Fields runs and closed after it.
    out.BeginObject();
    Engine::SaveDocument<const PlayerBlob>{blob}.Fields(fields);
    out.EndObject();
    return out.Take();
}

}  // namespace Halvery::Vantrel::Models::PlayerBlobVersioning
