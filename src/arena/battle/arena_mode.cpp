/*
 * Runs a battle against an ArenaOpponent, from dealing its deck to booking the result.
 * OnBattleSetup prepares both combatants, OnGameStart notes the defender, and OnConclude updates
 * the player's counters and returns the coin reward as JSON. The star change found at the end is
 * kept in starChange, which GetAnalytics reads, so analytics of the result must be gathered after
 * OnConclude.
 */
#include "arena/battle/arena_mode.hpp"

#include "app/analytics/analytics_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "arena/arena_manager.hpp"
#include "battle/rules/battle_manager.hpp"
#include "player/currencies/currency_config.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

using Vocabulary = AnalyticsVocabulary;

// Moves the daily track on by one for the first win of a day; a further win that day leaves the
// flags alone. Three days won become 4, while a full track of DailyTrackDays or a broken one
// starts again at 1, so the stored day stays within the track.
void AdvanceDailyWinTrack() {
    const ArenaManager& arena = ArenaManager::Instance();
    if (arena.CheckIfPVPBattleToday()) return;

    Player& player = CurrentPlayer();
    const TimeManager& time = TimeManager::Instance();
    const int daysWon = player.GetUserFlag<int>(ArenaManager::PVPAwardCount);
    const int day = daysWon >= ArenaManager::DailyTrackDays || arena.IsDailyTrackBroken() ? 1 : daysWon + 1;
    player.SetUserFlag(ArenaManager::PVPAwardCount, day);
    player.SetUserFlag(ArenaManager::LastPVPAwardTime, time.GetCurrentTime());
    player.SetUserFlag(ArenaManager::PVPWin, true);
    Log::Info(
        "[ArenaMode] Setting Daily Arena Reward; PVPWin[true] PVPAwardCount[{}] LastPVPAwardTime[{}] LastMidnight[{}]",
        day, time.GetCurrentTime(), time.GetLastMidnight());
}

}  // namespace

// The base class is initialised before the members, so it receives its copy of the pointer before
// the move empties the parameter.
ArenaMode::ArenaMode(std::shared_ptr<ArenaOpponent> opponent, PVPType pvpType, bool isTestBattle)
    : BattleMode(opponent, isTestBattle), Type(pvpType), arenaOpponent(std::move(opponent)) {}

std::string ArenaMode::GetGameFeature() const {
    return Vocabulary::GameFeatureParameterValue_Arena;
}

std::string ArenaMode::CurrencyType() const {
    return CurrencyConfig::Shipped().PvpCurrencyName;
}

int ArenaMode::ModeSeasonNumber() const {
    return ArenaManager::Instance().ArenaSeasonNumber;
}

void ArenaMode::OnBattleSetup() {
    Combatant& player = battleManager->CombatPlayer;
    // Health is filled from the new maximum, so MaxHealth has to be set first.
    player.MaxHealth = GameSettings().StartingHealth + battleManager->Player().MaxHealthIncrease;
    player.SetHealth(player.MaxHealth);
    if (!IsTestBattle) {
        Analytics().SendCustomEvent(IsDirectChallenge() ? Vocabulary::Event_PVPRandomBattleStartPerson
                                                        : Vocabulary::Event_PVPRandomBattleStartAI);
    }

    Combatant& opponent = battleManager->CombatOpponent;
    opponent.ShuffledDeck = Combatant::CloneDeckCardsAndShuffle(arenaOpponent->ModelDeck, true);
    // Cloned from the deck that is already shuffled, with shuffling off, so both decks list the
    // cards in the same order. The hand is refilled last because it needs the finished deck.
    opponent.OriginalDeck = Combatant::CloneDeckCardsAndShuffle(opponent.ShuffledDeck, false);
    RefillOpponentHand();
}

void ArenaMode::OnGameStart() {
    pvpEnergy = 1;
    defenderID = arenaOpponent->GUIID;
}

void ArenaMode::GetOpponentCard() {
    GetOpponentBestCardPlayFromHand(arenaOpponent->AICardLogicIndex, &arenaOpponent->LearnedCombos, 100);
}

JsonObject ArenaMode::OnConclude() {
    // Reset first, because outcomes that move no stars, such as a tie, do not assign it.
    starChange = 0;
    Analytics().SendCustomEvent(IsDirectChallenge() ? Vocabulary::Event_PVPRandomBattleFinishedPerson
                                                    : Vocabulary::Event_PVPRandomBattleFinishedAI);
    const ResultTags result = battleManager->Result;
    return result == ResultTags::Won ? ConcludeWin() : ConcludeLossOrTie(result == ResultTags::Tied);
}

// Only a regular match counts; a win of another type returns an empty object and leaves counters,
// streak, stars and the daily track untouched.
JsonObject ArenaMode::ConcludeWin() {
    if (!IsRegularMatch()) return {};
    Player& player = CurrentPlayer();
    ++player.PVPGamesWon;
    ++player.ArenaGamesWon;
    ++player.ArenaWinStreak;
    starChange = arenaOpponent->WinStars;
    AdvanceDailyWinTrack();
    return {{Constants::RewardCoins, arenaOpponent->GetVictoryCoinsReward()}};
}

JsonObject ArenaMode::ConcludeLossOrTie(bool isTie) {
    Player& player = CurrentPlayer();
    ++player.PVPGamesLost;
    if (!isTie) starChange = -arenaOpponent->LossStars;
    if (!IsRegularMatch()) return {};
    // A tie halves the streak with integer division, so 5 becomes 2 and 1 becomes 0, while a loss
    // ends it.
    player.ArenaWinStreak = isTie ? player.ArenaWinStreak / 2 : 0;
    ++player.ArenaGamesLost;
    return {{Constants::RewardCoins, arenaOpponent->GetDefeatCoinsReward()}};
}

JsonObject ArenaMode::GetAnalytics(BattlePhase phase) {
    const ArenaManager& arena = ArenaManager::Instance();
    // The change is added only to a battle that has got past its start, and only while the round
    // still runs. Without this, arenaStars would show stars that the round can no longer take.
    const bool changeCounts = phase != BattlePhase::BATTLE_START && !arena.IsRoundOver();
    JsonObject parameters = BattleMode::GetAnalytics(phase);
    parameters["defender_id"] = defenderID;
    parameters["pvp_energy_used"] = pvpEnergy;
    parameters["leaderboard_score_change"] = starChange;
    parameters["opponent_name"] = arenaOpponent->Name;
    // The sum is held at zero: 3 stars with a change of -5 are reported as 0.
    parameters["arenaStars"] = std::max(0, arena.StarCount() + (changeCounts ? starChange : 0));
    parameters["opponentStars"] = arenaOpponent->StarCount;
    parameters["arenaRanking"] = arena.ArenaRank();
    parameters["opponentArenaRanking"] = arena.OpponentRank;
    parameters["arenaBucketId"] = arena.PlayerBucket;
    parameters["opponentArenaBucketId"] = arena.OpponentBucket;
    parameters["leaderboardBattle"] = IsDirectChallenge();
    return parameters;
}

}  // namespace Halvery::ThaumerCore::Battle
