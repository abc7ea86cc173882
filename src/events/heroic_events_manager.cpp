/*
 * Keeps the player's standing in the heroic trial in step with the server, and moves attempts,
 * scores and prizes along. RefreshHeroicData sends three requests whose handlers store ranks,
 * score and reset times; battles and refills are reported back through BattleReport. The Player
 * object holds the shared state. HeroicScoreDebt and the HeroicRefillUnreported flag mark what the
 * server has not taken yet, and while they stand, its replies do not simply replace the local
 * values. Attempt progress is 0 between attempts and otherwise names the battle ahead.
 */
#include "events/heroic_events_manager.hpp"

#include "app/analytics/analytics_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "battle/rules/battle_manager.hpp"
#include "events/screens/heroic_parameters.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/utility/utility.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/pack_draws.hpp"

namespace Halvery::Vantrel::Heroic {
namespace {

constexpr const char* GameFeature = AnalyticsVocabulary::GameFeatureParameterValue_Heroic;
constexpr const char* Earned = AnalyticsVocabulary::ResourceCategoryParameterValue_Earned;
constexpr const char* RowDateFormat = "yyyy-MM-dd HH:mm:ss";
constexpr int BossesPerRound = 10;
constexpr Seconds RefillReportPause{5};

void Save() {
    PlayerDataManager::Instance().SaveGame();
}

ServiceRequest PlayerRequest(std::string command) {
    ServiceRequest request(std::move(command));
    request.Parameters["playerId"] = CurrentPlayer().PlayerId;
    return request;
}

// Serves results, debts and ticket counts alike, since each report carries the full totals.
// Without an outcome the field is left out, which ReportTickets uses to send the tickets with a
// gain of 0.
ServiceRequest BattleReport(int starGain, std::string_view outcome = {}) {
    const Player& player = CurrentPlayer();
    ServiceRequest request = PlayerRequest("heroicBattleFinished");
    JsonObject& fields = request.Parameters;
    fields["playerName"] = player.PlayerName;
    fields["playerLevel"] = player.Level;
    fields["starGain"] = starGain;
    fields["starTotal"] = player.HeroicPoints;
    // The server's "wins" field carries turns, and OnPlayerScore reads it back as turns.
    fields["wins"] = player.HeroicWeeklyTurns;
    fields["losses"] = player.HeroicWeeklyLosses;
    fields["gkPlayerId"] = player.GKPlayerId;
    fields["energy"] = player.HeroicEnergy;
    if (!outcome.empty()) fields["outcome"] = outcome;
    fields["optedOut"] = player.HasOptedOutTracking;
    fields["corvexSessionId"] = Analytics().SessionID();
    return request;
}

const char* OutcomeOf(ResultTags result) {
    if (result == ResultTags::Won) return "win";
    return result == ResultTags::Tied ? "tie" : "loss";
}

CardList ShuffledDeck() {
    CardList deck = CurrentPlayer().Deck();
    Utility::Shuffle(deck);
    return deck;
}

// The number bought today is the index of the next price: for prices 50 and 100, a first purchase
// costs 50, a second 100, and a third is not offered.
std::optional<int> PriceOfPurchase(const std::vector<int>& prices, int boughtToday) {
    if (boughtToday < 0 || boughtToday >= std::ssize(prices)) return std::nullopt;
    return prices[boughtToday];
}

}  // namespace

const Models::HeroicValuesData& HeroicEventsManager::HeroicValuesData() const {
    return GameDataManager::Instance().HeroicValuesData();
}

const OrderedMap<std::string, HeroicTierRewardsData>& HeroicEventsManager::HeroicTierRewards() const {
    return GameDataManager::Instance().HeroicTierRewards();
}

const OrderedMap<std::string, std::vector<std::string>>& HeroicEventsManager::HeroicRewardCardPools() const {
    return GameDataManager::Instance().HeroicRewardCardPools();
}

const HeroicTierRewardsData* HeroicEventsManager::FindTierRewards(int league) const {
    const HeroicTierRewardsData* table = HeroicTierRewards().Find(std::to_string(league));
    if (!table) Log::Error("{} There are no rewards for league {}", LogTag(), league);
    return table;
}

std::optional<int> HeroicEventsManager::FindRankForLeague(int league) const {
    if (const int* rank = WeeklyHeroicRanks.Find(league)) return *rank;
    Log::Warning("{} The rank of league {} is not known", LogTag(), league);
    return std::nullopt;
}

ServiceRequest HeroicEventsManager::GetWeeklyHeroicRanks() {
    ServiceRequest request("getHeroicLeagueRanks");
    request.OnCompleted(this, [this](const ServiceReply& reply) {
        if (!reply.Succeeded()) return;
        if (reply.Data().is_null()) return Log::Warning("getHeroicLeagueRanks returned null data!!!");
        // Cleared only once a usable reply is there, so a failed request keeps the ranks known
        // before.
        WeeklyHeroicRanks.clear();
        for (const auto& row : FromJson<std::vector<HeroicLeagueRanksData>>(reply.Data())) {
            WeeklyHeroicRanks[row.League] = row.LeagueRank;
        }
    });
    return request;
}

ServiceRequest HeroicEventsManager::GetTimeToHeroicReset() {
    // Makes RefreshHeroicData skip unforced calls until the reply is in. The handler clears it
    // before looking at the data, so a reply without data does not block later refreshes.
    RequestingHeroicUpdate = true;
    ServiceRequest request = PlayerRequest("getHeroicTimeLeft");
    request.OnCompleted(this, [this](const ServiceReply& reply) {
        RequestingHeroicUpdate = false;
        const Json& data = reply.Data();
        if (data.is_null()) return;
        NextHeroicWeeklyReset = Utility::DateFrom1970(AsInt64(Member(data, "eventEnd")));
        NextHeroicDailyReset = Utility::DateFrom1970(AsInt64(Member(data, "roundEnd")));
        EventNumber = AsInt(Member(data, "eventNumber"), -1);
        RoundNumber = AsInt(Member(data, "roundNumber"), -1);
    });
    return request;
}

ServiceRequest HeroicEventsManager::GetHeroicPlayerScore() {
    // An empty prize has league 0, so HasWeeklyPrize stays false until the new reply has been
    // read.
    LastHeroicPrize = {};
    ServiceRequest request = PlayerRequest("getHeroicPlayerScore");
    request.OnCompleted(this, [this](const ServiceReply& reply) { OnPlayerScore(reply); });
    return request;
}

void HeroicEventsManager::OnPlayerScore(const ServiceReply& reply) {
    HeroicActive = false;
    if (reply.Data().is_null()) {
        return Log::Warning("getHeroicPlayerScore returned null data or with errors. {}", reply.Error);
    }
    Player& player = CurrentPlayer();
    const auto data = FromJson<HeroicPlayerScoreData>(reply.Data());
    if (!data.Row) {
        player.HeroicPoints = player.HeroicWeeklyTurns = player.HeroicRank = 0;
        player.HeroicTier = 1;
        return;
    }

    const HeroicScoreRowData& row = *data.Row;
    const auto prizeDate = DateTime::Parse(row.LastModifiedDate, RowDateFormat);
    // Keeps a date that could not be read. The prize date then falls to the minimum, which is
    // never later than the last claim, so no prize is given.
    if (!prizeDate && !row.LastModifiedDate.empty()) player.SetUserFlag(NoHeroicDate, row.LastModifiedDate);
    LastHeroicPrize = {row.LastScore, row.LastRank, row.LastLeague, prizeDate.value_or(DateTime::MinValue())};
    HeroicActive = data.HeroicActive == 1;
    // Comes before the totals are merged, because it drops the debt and the unreported refill. The
    // server's energy and score are then taken as they are.
    if (row.DailyReset == 1) BeginNewDay();

    // What the server has yet to hear of must not be taken back by its reply.
    if (player.GetUserFlag<bool>(HeroicRefillUnreported)) {
        if (refillReport.IsDone()) refillReport = ReportRefill();
    } else {
        player.HeroicEnergy = row.Energy;
    }
    // During an open week with a debt, only a higher server score wins. With 130 points here, a
    // reply of 100 leaves 130, and one of 150 replaces it. Turns follow the score, so that the two
    // stay a pair.
    if (!HeroicActive || player.HeroicScoreDebt == 0 || row.Score > player.HeroicPoints) {
        player.HeroicPoints = row.Score;
        player.HeroicWeeklyTurns = row.Wins;
    }
    player.HeroicRank = row.Rank;
    player.HeroicTier = row.League;

    const auto modified = DateTime::Parse(row.ModifiedDate, RowDateFormat);
    if (!HeroicActive && modified && *modified > LastHeroicPrize.PrizeDate) {
        ResetWeeklyProgress();
        Log::Error("Invalid Heroic dates for PlayerId[{}]. Progress Reset", player.PlayerId);
    }
    // The server announces a new day only once.
    if (row.DailyReset == 1) Save();
}

void HeroicEventsManager::BeginNewDay() {
    Player& player = CurrentPlayer();
    player.HeroicDailyResetNotificationPending = true;
    HeroicDailyPreviousHighScore = player.HeroicDailyHighScore;
    player.HeroicRefillsToday = player.HeroicContinuesToday = 0;
    player.HeroicTrialFailed = false;
    player.HeroicCurrentAttemptScore = player.HeroicCurrentAttemptTurns = 0;
    player.HeroicDailyHighScore = player.HeroicDailyTurns = 0;
    player.HeroicScoreDebt = 0;
    player.ClearUserFlag(HeroicRefillUnreported);
    // Ends a running attempt, but HeroicRewardProgress stays, so GrantAttemptReward can still pay
    // for the bosses beaten.
    SetHeroicAttemptProgress(0);
}

Task<> HeroicEventsManager::RefreshHeroicData(CancellationToken token, bool forceCheck) {
    Log::Info("Heroic Reset - RefreshHeroicData");
    const bool weekGoesOn = TimeManager::Instance().GetTimeIntervalSinceNow(NextHeroicWeeklyReset) > 0;
    if (!forceCheck && (weekGoesOn || RequestingHeroicUpdate)) {
        Log::Info("Heroic Reset - RefreshHeroicData Skipped data request");
        co_return;
    }
    const Task<> batch =
        ServiceRequest::RunBatch({GetWeeklyHeroicRanks(), GetHeroicPlayerScore(), GetTimeToHeroicReset()}, true, true);
    // The handlers store the data; this task only waits. The batch lives in the coroutine's frame,
    // so the reference stays valid across the wait.
    co_await WaitUntil([&batch] { return batch.IsDone(); }, token);
    Log::Info("Heroic Reset - RefreshHeroicData Received data request response");
    Log::Info("Heroic Reset - RefreshHeroicData Completed");
}

bool HeroicEventsManager::TakeStanding(const ServiceReply& reply) {
    const Json& data = reply.Data();
    if (data.is_null()) return false;
    Player& player = CurrentPlayer();
    const int score = AsInt(Member(data, "score"));
    // While a debt stands, the local total may be ahead of the server: 130 here against a reply of
    // 100 stays 130. Without a debt the reply counts, even if lower.
    player.HeroicPoints = player.HeroicScoreDebt == 0 ? score : std::max(score, player.HeroicPoints);
    player.HeroicRank = AsInt(Member(data, "rank"));
    player.HeroicTier = AsInt(Member(data, "league"));
    return true;
}

Task<bool> HeroicEventsManager::SaveHeroicEnergy() {
    const ServiceReply reply = co_await ReportTickets();
    co_return reply.Succeeded();
}

Task<ServiceReply> HeroicEventsManager::ReportTickets() {
    ServiceReply reply = co_await BattleReport(0).Run(true, true);
    TakeStanding(reply);
    co_return reply;
}

Task<> HeroicEventsManager::SaveHeroicScoreToServer(Ref<BattleManager> battle, ResultHandler onDataError) {
    // The battle is read only before the first wait, so it need not outlive the request.
    const int points = AsInt(Member(battle->RewardDict, Constants::RewardHeroicPoints));
    ServiceRequest request = BattleReport(points);
    request.Parameters["outcome"] = OutcomeOf(battle->Result);
    const bool delivered = TakeStanding(co_await request.Run(true, true));
    // A lost report becomes a debt and is saved, so that CheckHeroicScoreIntegrity can send it
    // later, even after a restart. A debt noted earlier is kept as it is.
    if (!delivered && CurrentPlayer().HeroicScoreDebt == 0) {
        CurrentPlayer().HeroicScoreDebt = points;
        Save();
    }
    if (onDataError) onDataError(!delivered);
}

Task<bool> HeroicEventsManager::FixScoreDebt() {
    const ServiceReply reply = co_await BattleReport(CurrentPlayer().HeroicScoreDebt, "win").Run(true, true);
    if (reply.Data().is_null()) co_return false;
    // Must come before TakeStanding, which would otherwise hold on to a higher local score: with
    // 130 here and a reply of 120, the player now gets 120.
    CurrentPlayer().HeroicScoreDebt = 0;
    TakeStanding(reply);
    Save();
    co_return true;
}

Task<bool> HeroicEventsManager::CheckHeroicScoreIntegrity() {
    co_await ConnectivityManager::Instance().CanContactServer();
    if (CurrentPlayer().HeroicScoreDebt == 0) co_return true;
    co_return co_await FixScoreDebt();
}

Task<> HeroicEventsManager::ReportRefill() {
    // Lets a score reply that is being read finish, so that the report carries its totals.
    co_await NextFrame();
    for (ServiceReply reply = co_await ReportTickets(); !reply.Succeeded(); reply = co_await ReportTickets()) {
        // Asking again would be refused again: the flag stays, and the trial's next refresh reports the tickets.
        if (!reply.IsNetworkError()) co_return;
        co_await RealDelay(RefillReportPause);
        co_await WaitUntil([] { return ConnectivityManager::Instance().IsConnectedToServer(); });
    }
    CurrentPlayer().ClearUserFlag(HeroicRefillUnreported);
    Save();
}

// True means that a reset has been started, not that it is finished, as the task is not awaited.
bool HeroicEventsManager::IsHeroicDailyResetTime() {
    if (HeroicDailyResetInProgress || NextHeroicDailyReset >= TimeManager::Instance().GetCurrentTime()) return false;
    PerformHeroicDailyReset();
    return true;
}

Task<> HeroicEventsManager::PerformHeroicDailyReset() {
    Log::Info("Heroic Reset - PerformHeroicDailyReset Start process");
    HeroicDailyResetInProgress = true;
    // Forced, because a new day can fall inside an open week, when a plain refresh would skip the
    // requests.
    co_await RefreshHeroicData({}, true);
    HeroicDailyResetInProgress = false;
    Log::Info("Heroic Reset - PerformHeroicDailyReset End process");
}

void HeroicEventsManager::ResetWeeklyProgress() {
    Player& player = CurrentPlayer();
    SetHeroicAttemptProgress(0);
    player.HeroicWeeklyWins = player.HeroicWeeklyAttempts = player.HeroicWeeklyLosses = 0;
    player.HeroicDailyHighScore = player.HeroicDailyTurns = 0;
}

int HeroicEventsManager::HeroicAttemptProgress() const {
    return static_cast<int>(CurrentPlayer().HeroicAttemptProgress);
}

void HeroicEventsManager::SetHeroicAttemptProgress(int progress) {
    CurrentPlayer().HeroicAttemptProgress = static_cast<HeroicTrialProgress>(progress);
}

std::shared_ptr<HeroicOpponent> HeroicEventsManager::GetNextHeroicOpponent(int progress, int difficulty) const {
    const auto& bosses = HeroicValuesData().Opponents;
    if (bosses.empty()) return nullptr;
    // Bosses repeat every 10 battles and entry 0 is skipped: progress 1 gives entry 1, 10 gives 10
    // and 11 gives 1 again. Progress 0 counts as 1, and a list that is too short gives its last
    // boss.
    const std::size_t index = (std::max(progress, 1) - 1) % BossesPerRound + 1;
    const auto& boss = bosses[std::min(index, bosses.size() - 1)];
    // Changes the boss in the game data itself, so the difficulty stays until the next call.
    if (boss) boss->SetDifficulty(difficulty);
    return boss;
}

int HeroicEventsManager::GetCurrentHeroicBossDifficulty() const {
    // Below the cap, progress 9 gives 0 and 10 gives 1. Progress at or beyond BattlesPerAttempt
    // uses the last value below it.
    return std::min(HeroicAttemptProgress(), BattlesPerAttempt - 1) / BossesPerRound;
}

int HeroicEventsManager::GetHeroicPointRewardForBoss(int progress) const {
    const std::vector<int>& points = HeroicValuesData().BossPoints;
    const int index = std::clamp(progress, 0, BossesPerRound);
    return index < std::ssize(points) ? points[index] : 0;
}

std::optional<int> HeroicEventsManager::NextRefillCost() const {
    return PriceOfPurchase(HeroicValuesData().RefillCost, CurrentPlayer().HeroicRefillsToday);
}

std::optional<int> HeroicEventsManager::NextContinueCost() const {
    return PriceOfPurchase(HeroicValuesData().ContinueCost, CurrentPlayer().HeroicContinuesToday);
}

void HeroicEventsManager::StartAttempt() {
    Player& player = CurrentPlayer();
    player.HeroicCurrentAttemptScore = player.HeroicCurrentAttemptTurns = 0;
    // Takes the ticket without testing for one, so callers must make sure that the player has it.
    --player.HeroicEnergy;
    SetHeroicAttemptProgress(1);
    ++player.HeroicWeeklyAttempts;
    ++player.HeroicTotalAttempts;
    player.HeroicHealth = GameSettings().StartingHealth;
    player.HeroicDeck = ShuffledDeck();
    player.HeroicOrbCount = 0;
    player.HeroicPvpPowerName = player.PVPPowerName;
    player.HeroicThaumerType = player.ThaumerType;
    Save();
}

// Progress, score and orbs stay, so the same boss is fought again with a full deck.
void HeroicEventsManager::ContinueAttempt() {
    Player& player = CurrentPlayer();
    ++player.HeroicContinuesToday;
    player.HeroicTrialFailed = false;
    // Never lowers the health: with a starting health of 50, 0 becomes 50 and 65 stays 65.
    player.HeroicHealth = std::max(player.HeroicHealth, GameSettings().StartingHealth);
    player.HeroicDeck = ShuffledDeck();
    Save();
}

void HeroicEventsManager::RefillTickets() {
    Player& player = CurrentPlayer();
    player.HeroicEnergy = GameSettings().MaxHeroicEnergy;
    ++player.HeroicRefillsToday;
    // Set and saved before the report starts: until the server knows of the refill, its old energy
    // must not replace the new one, even after a restart.
    player.SetUserFlag(HeroicRefillUnreported, true);
    Save();
    if (refillReport.IsDone()) refillReport = ReportRefill();
}

void HeroicEventsManager::CalculateNewHeroicScore(int scoreIncrease, int turnIncrease) {
    Player& player = CurrentPlayer();
    const int score = player.HeroicCurrentAttemptScore += scoreIncrease;
    const int turns = player.HeroicCurrentAttemptTurns += turnIncrease;
    const bool isBestOfDay = score > player.HeroicDailyHighScore ||
                             (score == player.HeroicDailyHighScore && turns < player.HeroicDailyTurns);
    if (!isBestOfDay) return;
    // Adds only the difference to the day's former best. Going from 50 points in 20 turns to 80 in
    // 25 adds 30 points and 5 turns to the week; reaching 50 in 15 adds 0 points and takes off 5
    // turns.
    player.HeroicPoints += score - std::exchange(player.HeroicDailyHighScore, score);
    player.HeroicWeeklyTurns += turns - std::exchange(player.HeroicDailyTurns, turns);
}

// Turns a saved attempt that has no health or no cards left into a loss. The failed mark makes
// sure that a second call does not count it again.
void HeroicEventsManager::CheckPreviousBattleHealth() {
    Player& player = CurrentPlayer();
    if (!HeroicActive || HeroicAttemptProgress() == 0 || player.HeroicTrialFailed) return;
    if (player.HeroicHealth > 0 && !player.HeroicDeck.empty()) return;
    player.HeroicTrialFailed = true;
    ++player.HeroicWeeklyLosses;
    ++player.HeroicTotalLosses;
    Save();
}

HeroicProgressRewardData HeroicEventsManager::GetProgressRewardData() const {
    const Player& player = CurrentPlayer();
    // A lower number is the better league, so from league 1 there is no next one to show.
    const int nextLeague = player.HeroicTier - 1;
    const std::optional<int> nextRank = nextLeague > 0 ? FindRankForLeague(nextLeague) : std::nullopt;
    // CalculateNewHeroicScore has already raised the high score, so a new record shows as equal,
    // not as greater.
    return {.CurrentScore = player.HeroicCurrentAttemptScore,
            .HighScore = player.HeroicDailyHighScore,
            .Rank = player.HeroicRank,
            .IsNewHighScore = player.HeroicDailyHighScore <= player.HeroicCurrentAttemptScore,
            .ShowNextTierInfo = nextRank.has_value(),
            .NextLeague = nextRank ? nextLeague : 0,
            .NextRank = nextRank.value_or(0)};
}

void HeroicEventsManager::FailAttempt() {
    // Comes first, since GrantAttemptReward pays only at progress 0. It also saves when it pays,
    // so Save is needed only otherwise.
    SetHeroicAttemptProgress(0);
    CurrentPlayer().HeroicTrialFailed = false;
    if (!GrantAttemptReward()) Save();
}

bool HeroicEventsManager::GrantAttemptReward(Action closeCallback) {
    HeroicCoinsWonPopupParameters parameters;
    parameters.Bosses = static_cast<int>(CurrentPlayer().HeroicRewardProgress);
    if (HeroicAttemptProgress() != 0 || parameters.Bosses < 1) return false;
    parameters.Coins = AwardCoinsForHeroicFinish();
    parameters.CloseCallback = std::move(closeCallback);
    Save();
    UI().ActivateGUI("HeroicCoinsWonPopup", parameters);
    return true;
}

int HeroicEventsManager::AwardCoinsForHeroicFinish() {
    // Taken and emptied in one step, so the same bosses are not paid twice.
    const int bosses = static_cast<int>(std::exchange(CurrentPlayer().HeroicRewardProgress, {}));
    if (bosses < 1) return 0;
    const int coins = HeroicValuesData().HeroicCoins * bosses;
    CurrenciesManager::Instance().EarnedCoins(coins, GameFeature, Earned, nullptr, "heroic_finished");
    return coins;
}

bool HeroicEventsManager::HasWeeklyPrize() const {
    // The claimed date keeps a week from being paid twice, and league 0 means that no result is
    // known.
    return LastHeroicPrize.PrizeDate > CurrentPlayer().LastClaimedHeroicDate && LastHeroicPrize.LastLeague > 0;
}

bool HeroicEventsManager::CheckHeroicPrizes() {
    if (!HasWeeklyPrize()) return GrantAttemptReward();
    ResetWeeklyProgress();
    // Coins come first, and closing their popup leads to the weekly prize; with no coins to show,
    // it is granted at once. The reset above has set the progress to 0, which GrantAttemptReward
    // needs.
    if (!GrantAttemptReward(WhileAlive([this] { GrantWeeklyPrize(); }))) GrantWeeklyPrize();
    return true;
}

Task<> HeroicEventsManager::GrantWeeklyPrize() {
    // Tested again, because the popup may close much later, when the prize has been claimed or a
    // new request has cleared it.
    if (!HasWeeklyPrize()) co_return;
    // Set before the wait below, so that a second call finds nothing left to claim.
    CurrentPlayer().LastClaimedHeroicDate = LastHeroicPrize.PrizeDate;
    if (!FindTierRewards(LastHeroicPrize.LastLeague)) co_return;

    HeroicWeeklyRewardPopupParameters parameters;
    parameters.Prizes = co_await AwardWeeklyHeroicPrize(LastHeroicPrize.LastLeague);
    Save();
    UI().ActivateGUI("HeroicWeeklyRewardPopup", parameters);
}

Task<HeroicPrize> HeroicEventsManager::AwardWeeklyHeroicPrize(int prizeTier) {
    const HeroicTierRewardsData* table = FindTierRewards(prizeTier);
    if (!table) co_return HeroicPrize{};
    HeroicPrize prize{.FragmentsAmount = table->Frags,
                      .HeroicCurrency = table->HeroicCurrency,
                      .Coins = table->Coins,
                      .Gems = table->Gems};
    for (const std::string& code : table->Cards) {
        const CardPtr card = GetHeroicPrizeCard(code);
        if (!card) continue;
        CurrentPlayer().AddCardToLibrary(card, GameFeature);
        prize.Cards.push_back(card);
    }

    CurrenciesManager& currencies = CurrenciesManager::Instance();
    const std::string itemId = fmt::format("heroic_{}", prizeTier);
    // Gems go before coins: with 5 gems and 100 coins only the gems are paid.
    if (prize.Gems > 0) {
        currencies.EarnedGems(prize.Gems, GameFeature, Earned, nullptr, itemId);
    } else if (prize.Coins > 0) {
        currencies.EarnedCoins(prize.Coins, GameFeature, Earned, nullptr, itemId);
    }
    if (prize.HeroicCurrency > 0) {
        currencies.EarnedHeroicCurrency(prize.HeroicCurrency, GameFeature, Earned, nullptr, itemId);
    }
    if (prize.FragmentsAmount > 0) {
        prize.FragmentName = co_await Player::AwardFragments(prize.FragmentsAmount, Earned, GameFeature);
    }
    co_return prize;
}

CardPtr HeroicEventsManager::GetHeroicPrizeCard(const std::string& code) const {
    // Splits at the first colon: "Gold:Combo" gives "Gold" and ":Combo". Without a colon the whole
    // code is the rarity and the suffix is empty, which leads to an upgrade card.
    const std::string rarity = code.substr(0, code.find(':'));
    const std::string suffix = code.substr(rarity.size());
    if (suffix != ":Combo" && suffix != ":FF") return MakeUpgradeCard(rarity);

    const std::vector<std::string>* pool = HeroicRewardCardPools().Find(code);
    if (!pool) {
        Log::Error("{} There is no card pool \"{}\"", LogTag(), code);
        return nullptr;
    }
    const CardPtr card = PackDraws::GetRandomCardFromArray(*pool);
    // A card drawn for an onyx code need not be onyx itself, so it is raised here.
    if (card && rarity == AlchemyCard::CardRarityOnyx && !card->IsRarityOnyx()) card->BoostToOnyx(false);
    return card;
}

}  // namespace Halvery::Vantrel::Heroic
