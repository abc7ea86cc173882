/*
 * Pays out the weekly and season prizes held in UnclaimedArenaPrize. A claim compares the prize's
 * stamp with the one the player claimed last, works out the league, records the stamp, then
 * credits the rewards and returns what was given. The weekly claim takes the league from the prize
 * itself, while the season claim derives it from LastRank and ArenaSeasonRanks, so those ranks
 * must have arrived first. The award tables come from GameDataManager, and a league that is not in
 * them gives a default tier and a warning.
 */
#include "app/analytics/analytics_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "arena/arena_manager.hpp"
#include "cards/model/card_utility.hpp"
#include "engine/core/random.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr const char* GameFeature = AnalyticsVocabulary::GameFeatureParameterValue_Arena;
constexpr const char* Earned = "earned";
constexpr int DaysInRound = 7;

// Picks one random name from each group's list and puts the created card into the player's
// library. A group that is unknown or empty is logged and passed over, and a name that yields no
// card is left out too, so the result can be shorter than groups.
CardList GrantSeasonalCards(const std::vector<std::string>& groups) {
    CardList cards;
    for (const std::string& group : groups) {
        const auto* names = GameDataManager::Instance().SeasonalCardList().Find(group);
        if (!names || names->empty()) {
            Log::Error("{} No seasonal cards are listed under '{}'", ArenaManager::LogTag(), group);
        } else if (const CardPtr card = StaticUtility::CreateCustomCard(RulesRandom().Pick(*names))) {
            CurrentPlayer().AddCardToLibrary(card, GameFeature);
            cards.push_back(card);
        }
    }
    return cards;
}

// A count of zero or less asks for no award. An empty card name from AwardFragments means that
// nothing was granted, and the caller then gets nullopt instead of a count.
Task<std::optional<ArenaRewards::Fragments>> GrantFragments(int count) {
    if (count <= 0) co_return std::nullopt;
    const std::string cardName = co_await Player::AwardFragments(count, Earned, GameFeature);
    if (cardName.empty()) {
        Log::Warning("{} {} fragments were not awarded: no card to give them for", ArenaManager::LogTag(), count);
        co_return std::nullopt;
    }
    co_return ArenaRewards::Fragments{cardName, count};
}

}  // namespace

const std::vector<ArenaTierData>& ArenaManager::ArenaData() const {
    return GameDataManager::Instance().ArenaData();
}

const std::vector<int>& ArenaManager::PVPDailyCoinRewards() const {
    return GameDataManager::Instance().PVPDailyRewardData().DailyCoinRewards;
}

const OrderedMap<std::string, SeasonRewardTierData>& ArenaManager::SeasonRewardData() const {
    return GameDataManager::Instance().SeasonRewardData();
}

const std::string& ArenaManager::ArenaDate() const {
    return GameSettings().ArenaDate;
}

ArenaTierData ArenaManager::League(int league) const {
    // Both ends are checked because the league is used directly as an index; TopLeague() itself is
    // a valid league.
    if (league >= 0 && league <= TopLeague()) return ArenaData()[league];
    Log::Warning("{} There is no league {}", LogTag(), league);
    return {};
}

// An ArenaDate that does not parse becomes the earliest date, which lies after no other, so Award
// applies instead of OldAward.
DateTime ArenaManager::GetArenaSwitchDate() const {
    return DateTime::Parse(ArenaDate(), serverTimestampFormat).value_or(DateTime::MinValue());
}

int ArenaManager::GetDisplayRewardForArenaLeague(int league, DateTime date) const {
    return GetArenaSwitchDate() > date ? League(league).OldAward : League(league).Award;
}

// The prize belongs to the round before, so the date is moved back seven days before the award is
// chosen. With a switch on day 20, a claim on day 24 looks at day 17 and pays OldAward; a claim on
// day 27 looks at day 20 and pays Award.
int ArenaManager::GetEarnedRewardForArenaLeague(int league, DateTime date) const {
    return GetDisplayRewardForArenaLeague(league, date.AddDays(-DaysInRound));
}

SeasonRewardTierData ArenaManager::GetRewardForArenaSeason(int league) const {
    if (const auto* reward = SeasonRewardData().Find(std::to_string(league))) return *reward;
    Log::Warning("{} There is no season league {}", LogTag(), league);
    return {};
}

// Returns the first league whose limit covers the rank, so the limits must come tightest first.
// With {1: 10, 2: 50, 3: 0}, rank 30 fails 10, passes 50 and gives 2. Rank 80 gives 3, the number
// of entries, because a limit of 0 matches nobody. Rank 0 means unranked and also falls through to
// the size.
int ArenaManager::CalculateArenaSeasonLeague(int rank, const RankLimits& tierRanks) {
    for (const auto [league, limit] : tierRanks) {
        if (rank != 0 && limit != 0 && limit >= rank) return league;
    }
    return static_cast<int>(tierRanks.size());
}

bool ArenaManager::CheckArenaReward(const std::optional<ArenaPrize>& prizeInfo) const {
    const Player& player = CurrentPlayer();
    return prizeInfo && prizeInfo->Weekly.IsUnclaimed(player.LastClaimedArenaDate, player.LastClaimedArenaPrize);
}

bool ArenaManager::CheckArenaSeasonReward(const std::optional<ArenaPrize>& prizeInfo) const {
    const Player& player = CurrentPlayer();
    return prizeInfo &&
           prizeInfo->Season.IsUnclaimed(player.LastClaimedArenaSeasonDate, player.LastClaimedArenaSeasonPrize);
}

std::optional<int> ArenaManager::LastLeague() const {
    return UnclaimedArenaPrize ? std::optional(UnclaimedArenaPrize->LastLeague) : std::nullopt;
}

Task<std::optional<ArenaRewards>> ArenaManager::ClaimWeeklyPrize() {
    if (!CheckArenaReward(UnclaimedArenaPrize)) co_return std::nullopt;
    const int league = UnclaimedArenaPrize->LastLeague;
    // Recorded before the co_await below, so a second claim made while the fragments are still
    // pending fails the check above and pays nothing.
    UnclaimedArenaPrize->Weekly.RecordClaim(CurrentPlayer().LastClaimedArenaDate,
                                            CurrentPlayer().LastClaimedArenaPrize);

    ArenaRewards rewards;
    rewards.PVPCurrency = GetEarnedRewardForArenaLeague(league, TimeManager::Instance().GetCurrentTime());
    CurrenciesManager::Instance().EarnedPVPCurrency(*rewards.PVPCurrency, GameFeature, Earned, nullptr,
                                                    fmt::format("arena_weekly_{}", league));
    rewards.Frags = co_await GrantFragments(GetFragRewardForArenaLeague(league));
    co_return rewards;
}

Task<std::optional<ArenaRewards>> ArenaManager::ClaimSeasonPrize() {
    if (!CheckArenaSeasonReward(UnclaimedArenaPrize)) co_return std::nullopt;
    // Without ranks the league would come out as 0, whatever the player's rank. Leaving before
    // RecordClaim keeps the prize unclaimed, so a later call can still pay it.
    if (ArenaSeasonRanks.empty()) {
        Log::Warning("{} The season prize waits for the season's ranks", LogTag());
        co_return std::nullopt;
    }
    const int league = CalculateArenaSeasonLeague(UnclaimedArenaPrize->LastRank, ArenaSeasonRanks);
    const SeasonRewardTierData prize = GetRewardForArenaSeason(league);
    UnclaimedArenaPrize->Season.RecordClaim(CurrentPlayer().LastClaimedArenaSeasonDate,
                                            CurrentPlayer().LastClaimedArenaSeasonPrize);

    ArenaRewards rewards;
    const std::string itemId = fmt::format("arena_season_{}", league);
    // A zero amount leaves the optional unset and makes no currency call, unlike the weekly claim,
    // which sets PVPCurrency whatever the award.
    if (prize.Gems > 0) {
        rewards.Gems = prize.Gems;
        CurrenciesManager::Instance().EarnedGems(prize.Gems, GameFeature, Earned, nullptr, itemId);
    }
    if (prize.Tokens > 0) {
        rewards.PVPCurrency = prize.Tokens;
        CurrenciesManager::Instance().EarnedPVPCurrency(prize.Tokens, GameFeature, Earned, nullptr, itemId);
    }
    rewards.Cards = GrantSeasonalCards(prize.Cards);
    rewards.Frags = co_await GrantFragments(prize.Frags);
    co_return rewards;
}

}  // namespace Halvery::Vantrel
