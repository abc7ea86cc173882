#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "adventure/adventure_progress.hpp"
#include "cards/model/card_fwd.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/ordered_map.hpp"
#include "player/model/player_fwd.hpp"
#include "progression/research_data.hpp"

namespace Halvery::Vantrel {

/// Card name to partner name to whether their combo is learned.
using LearnedComboMap = OrderedMap<std::string, OrderedMap<std::string, bool>>;

/// Pity counters by loot table; each is saved as {"Value": n}.
struct PityCounts : OrderedMap<std::string, int> {};

/// The fragments collected of one card, and the card once it is crafted.
struct FragmentInfo {
    /// Mutable: a read leaves the value converted to the type it was read as.
    mutable JsonObject Values;
    CardPtr Card;
};

struct AttributionMilestone {
    bool Completed = false;
    float Progress = 0;
    float Target = 0;

    /// Sends the milestone event once, when the target is reached.
    void AddProgress(const std::string& token, float delta);

    void Fields(auto& field) {
        field("completed", Completed);
        field("progress", Progress);
        field("target", Target);
    }
};

/// Saved dates are clamped to 32 bits, so a date that was never set comes back from a save as one in 1901.
bool IsUnsetDate(DateTime date);

}  // namespace Halvery::Vantrel

namespace Halvery::Vantrel::Models::PlayerBlobVersioning {

/// Everything a player keeps between runs, in the order it is saved. An empty text stands for "none".
struct PlayerBlob {
    static constexpr int CurrentVersion = 8;

    int Version = CurrentVersion;
    /// Arena opponents by tier: "low", "med" and "high".
    std::optional<JsonObject> CachedOpponents;
    std::string PlayerName = "Player";
    Vantrel::ThaumerType ThaumerType{};
    int PlayerId = 0;
    std::optional<std::string> PlayerGUID;
    /// The class power of the current deck.
    std::string PVPPowerName;
    /// Mutable: a read leaves the value converted to the type it was read as.
    mutable JsonObject UserFlags;
    int MaxLevelCards = 0;
    /// Entry level - 1 counts the upgrades that reached that level.
    std::vector<int> CardsUpgradedByLevel;
    int FusedCards = 0;
    bool IsPaying = false;

    int GamesWon = 0;
    int GamesLost = 0;
    int PVPGamesWon = 0;
    int PVPGamesLost = 0;
    int ArenaGamesWon = 0;
    int ArenaGamesLost = 0;
    int ArenaWinStreak = 0;
    bool SoundOn = false;
    bool MusicOn = false;
    BattleSpeeds CurrentBattleSpeed{};

    /// By card name: 1 while it is new, 2 once seen.
    OrderedMap<std::string, int> DiscoveredCards;
    LearnedComboMap LearnedCombos;
    /// Learned combos by the name of their result.
    OrderedMap<std::string, int> LearnedComboResults;
    /// Each learned pair once, as "name,name".
    std::vector<std::string> TotalLearnedCombos;
    std::string SelectedPortrait = "StarterFire";
    DateTime LastEditDeckVisit;
    OrderedMap<std::string, PelkAdventureWorldProgressData> AdventureWorldProgress;
    DateTime SaleUnlockTime;

    std::string FirstDeck;
    /// The decks hold the very cards of `Library`.
    std::vector<CardList> SavedDecks;
    /// For each deck slot, whether it was ever filled.
    std::vector<bool> UsedDecks;
    std::vector<std::string> SavedThaumerPowers;
    int CurrentDeckSaveIndex = 0;
    CardList Library;

    /// A combo that can be researched next, as "name,name"; empty when none is known.
    std::string ResearchAvailable;
    std::vector<ResearchSlotData> Research;
    /// An earned key maps to true, and the key followed by "_date" to when it was earned.
    mutable JsonObject AchievementList;
    /// Unlocked class power levels by power type.
    OrderedMap<std::string, int> AlchemyPowerLevels;

    int PlayerBucketRandomNum = 0;
    DateTime InstallDate;
    DateTime InstallDateOriginal;
    bool MigrationCompleted = false;
    bool HasSeenPackAd = false;
    DateTime LastExitTime;
    DateTime LastServerSaveDate;
    /// In seconds.
    int TotalPlayTime = 0;

    PelkAdventureProgressIdentifier GoblinLocationPath;
    PelkAdventureProgressIdentifier NextGoblinLocationPath;
    int GoblinDifficulty = 0;
    std::string GoblinId;
    std::optional<JsonObject> GoblinReward;
    DateTime LastGoblinTime = DateTime::UnixEpoch();
    int NextGoblinDifficulty = 0;
    std::string NextGoblinId;
    std::optional<JsonObject> NextGoblinReward;
    std::array<int, 5> GoblinStreaks{};
    int GoblinBattleAttempts = 0;

    std::string GKPlayerId;
    /// The portal key balance.
    int SpinsPurchased = 0;
    /// Copies obtained, by event and card name.
    OrderedMap<std::string, OrderedMap<std::string, int>> PortalCardLimits;
    std::vector<int> PortalGatchaPrice;
    bool HasOptedOutTracking = false;

    int ArenaRank = 0;
    int CurrentLeague = 1;
    int Season2League = 1;
    int ArenaWeeklyPlays = 0;
    OrderedMap<std::string, FragmentInfo> Fragments;

    CardList HeroicDeck;
    int HeroicOrbCount = 0;
    Vantrel::ThaumerType HeroicThaumerType{};
    std::string HeroicPvpPowerName;
    std::string LastClaimedHeroicPrize;
    int HeroicRank = 0;
    int HeroicTier = 0;
    bool HeroicTrialFailed = false;
    int HeroicContinuesToday = 0;
    int HeroicRefillsToday = 0;
    HeroicTrialProgress HeroicAttemptProgress{};
    HeroicTrialProgress HeroicRewardProgress{};
    int HeroicWeeklyWins = 0;
    int HeroicWeeklyLosses = 0;
    int HeroicWeeklyAttempts = 0;
    int HeroicTotalWins = 0;
    int HeroicTotalLosses = 0;
    int HeroicTotalAttempts = 0;
    int HeroicCurrentAttemptScore = 0;
    int HeroicDailyHighScore = 0;
    int HeroicCurrentAttemptTurns = 0;
    int HeroicDailyTurns = 0;
    int HeroicWeeklyTurns = 0;
    DateTime LastClaimedHeroicDate;
    bool HeroicDailyResetNotificationPending = false;
    int HeroicScoreDebt = 0;

    int MaxComboMeter = 0;
    std::vector<int> AILogicByTier;
    float PlayerDeckStrength = 0;
    bool ArenaStart = false;
    DateTime LastClaimedArenaSeasonDate;
    std::string LastClaimedArenaSeasonPrize;
    DateTime LastClaimedArenaDate;
    std::string LastClaimedArenaPrize;

    std::string LastUsedClientVersion;
    OrderedMap<std::string, AttributionMilestone> AttributionMilestones;
    Vantrel::LoginRewardStatus LoginRewardStatus{};
    int LoginPromptTotalViews = 0;
    DateTime DailyLoginRewardsLastClaimedTime;
    int DailyLoginRewardsCurrentStreakDay = 0;
    int DailyLoginRewardsRecentConsecutiveCompletions = 0;
    bool DeckSlotsUnlocked = false;
    DateTime InAppReviewLastPromptTime;
    PityCounts LootPityCounts;

    std::string InitialWorld;
    std::string LastPlayedWorld;
    int LastPlayedMap = 0;
    bool ArenaRequirementsMet = false;
    bool ResearchRequirementsMet = false;
    bool DailyLoginRewardsRequirementsMet = false;
    /// The deck slot that each game mode uses.
    OrderedMap<std::string, int> DeckSaveIndices;
    std::vector<std::string> SavedDeckNames;
    OrderedMap<int, InboxMessageFlags> PlayerServiceMessagesFlags;

    int Level = 0;
    int Experience = 0;
    int ExperienceForEnergyRefill = 0;
    int CurrentEnergy = 0;
    /// Coins.
    int CurrencyBalance = 0;
    /// Gems.
    int PremiumBalance = 0;
    int DustBalance = 0;
    int PVPCurrencyBalance = 0;
    int HeroicCurrencyBalance = 0;
    /// The recharge clock.
    DateTime LastEnergyTime;
    /// Health upgrade packs bought.
    int MaxHealthIncrease = 0;
    int StarCount = 0;
    int HeroicHealth = 0;
    int HeroicEnergy = 0;
    int HeroicPoints = 0;
};

}  // namespace Halvery::Vantrel::Models::PlayerBlobVersioning

namespace Engine {

DECLARE_JSON_CONVERTER(Halvery::Vantrel::PityCounts);
DECLARE_JSON_CONVERTER(Halvery::Vantrel::FragmentInfo);
DECLARE_JSON_CONVERTER(Halvery::Vantrel::Models::PlayerBlobVersioning::PlayerBlob);

}  // namespace Engine
