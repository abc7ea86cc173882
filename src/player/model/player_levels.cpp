/*
 * Pays out energy by elapsed time and turns experience into levels and rewards. No timer runs:
 * LastEnergyTime marks where the current wait began, and RechargeEnergy credits what is due when
 * called. EarnExperience moves Level one step at a time, so every level passed gives its reward
 * or, going down, takes back its research slot. At the maximum level, experience fills a separate
 * counter that pays for energy refills.
 */
#include <algorithm>
#include <limits>

#include "app/analytics/analytics_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/feature_manager.hpp"
#include "app/data/feature_values.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "engine/core/text.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"

namespace Halvery::Vantrel::Models {
namespace {

/// What analytics calls the level of a player who earns a refill at the maximum level.
constexpr int PostMaxLevel = 101;

// Growth is by whole steps: with base 20, step 5 and cap 30, level 12 gives 20 + 2 = 22 and level
// 60 gives 32, cut to 30. A step of 0 means no growth and must not reach the division.
int MaxEnergyAt(int level, const auto& rules) {
    const int step = rules.LevelsPerNewAdventureEnergy;
    return std::min(rules.BaseAdventureEnergy + (step == 0 ? 0 : level / step), rules.MaxAdventureEnergy);
}

/// 64 bits, because the recharge clock of a new player stands in the year 1.
std::int64_t SecondsSince(DateTime time) {
    return std::chrono::duration_cast<std::chrono::seconds>(TimeManager::Instance().GetCurrentTime() - time).count();
}

// Time already waited is subtracted: 3 points at 300 seconds each, with 100 seconds gone, leave
// 800. Overdue points give a negative result, clamped because a clock in the year 1 lies too many
// seconds back for an int.
int SecondsUntilRecharged(DateTime clock, std::int64_t points) {
    using Limits = std::numeric_limits<int>;
    const std::int64_t seconds = points * GameSettings().AdventureEnergyRechargeTime - SecondsSince(clock);
    return static_cast<int>(std::clamp<std::int64_t>(seconds, Limits::min(), Limits::max()));
}

// The level itself is the index. Null means no entry; the level change then stands without a
// reward.
const OrderedMap<std::string, std::string>* RewardsOfLevel(int level) {
    const auto& table = GameDataManager::Instance().LevelUpData();
    if (level >= 0 && level < std::ssize(table)) return &table[level];
    Log::Error("[Player] LevelUpData has no entry for level {}", level);
    return nullptr;
}

std::optional<int> RewardAmount(const std::string& text) {
    const std::optional<int> amount = ParseInt(text);
    if (!amount) Log::Error("[Player] The level reward amount '{}' is not a number", text);
    return amount;
}

JsonObject LevelUpParameters(const Player& player, int level) {
    return {{"playerLevel", level}, {"currentEnergy", player.CurrentEnergy}, {"maxEnergy", player.GetMaxEnergy()}};
}

void SendLevelUp(const JsonObject& parameters) {
    AnalyticsManager::Instance().CorvexAnalyticProvider().SendCustomEvent("LevelUp", parameters);
}

}  // namespace

int Player::GetMaxEnergy() const {
    const auto overrides = FeatureManager::Instance().GetFeatureValueForFeature<EconomyOverridesFeatureValue>(
        FeatureNames::EconomyOverride);
    return overrides && overrides->EnergyTestEnabled ? MaxEnergyAt(Level, *overrides)
                                                     : MaxEnergyAt(Level, GameSettings());
}

// Restarts the wait, so any part of a period already waited is lost.
void Player::SetEnergy(int amount) {
    CurrentEnergy = amount;
    LastEnergyTime = TimeManager::Instance().GetCurrentTime();
}

void Player::DeductEnergy(int amount) {
    const bool wasFull = HasMaxEnergy();
    CurrentEnergy -= amount;
    // The clock is not moved while energy is full. Without this restart, the first spending would
    // be repaid at once from that idle time; below full, the running wait must go on.
    if (wasFull && !HasMaxEnergy()) LastEnergyTime = TimeManager::Instance().GetCurrentTime();
}

bool Player::IsEnergyRechargeReady() const {
    return !HasMaxEnergy() && GetTimeToNextEnergyRecharge() <= 0;
}
int Player::GetTimeToNextEnergyRecharge() const {
    return HasMaxEnergy() ? 0 : SecondsUntilRecharged(LastEnergyTime, 1);
}

int Player::GetTimeToFullEnergyRecharge() const {
    return HasMaxEnergy() ? 0 : SecondsUntilRecharged(LastEnergyTime, GetMaxEnergy() - CurrentEnergy);
}

void Player::RechargeEnergy() {
    if (!IsEnergyRechargeReady()) return;
    // Without a period nothing comes back; a negative one must not take energy away.
    const int period = GameSettings().AdventureEnergyRechargeTime;
    // With a period of 300 and 700 seconds gone, 2 points come back and the clock moves by 600,
    // leaving 100 seconds waited.
    const std::int64_t points = period > 0 ? SecondsSince(LastEnergyTime) / period : 0;
    // By whole periods only, so that the part of one already waited still counts.
    LastEnergyTime += std::chrono::seconds(points * period);
    // Capped in 64 bits before the cast, since an old clock with a short period can yield more
    // points than an int holds.
    CurrentEnergy = static_cast<int>(std::min<std::int64_t>(GetMaxEnergy(), CurrentEnergy + points));
    EnergyRecharged.Raise();
}

// True when a level was gained or, at the maximum level, a refill was paid. Experience is a
// running total that levelling does not reset: if levels 2 and 3 need 100 and 250, earning 300
// from zero at level 1 calls LevelUp twice.
bool Player::EarnExperience(int amount) {
    // A loss skips this branch even at the maximum level, so that it can lower the level.
    if (amount >= 0 && IsLevelMaxed()) return EarnExperienceAtMaxLevel(amount);
    Experience += amount;
    if (amount < 0) {
        while (Level > 1 && Experience < Constants::GetTotalExperienceNeededForLevel(Level)) LevelDown();
        return false;
    }
    const auto reachesNextLevel = [this] {
        const int needed = Constants::GetTotalExperienceNeededForLevel(Level + 1);
        // A needed total of 0 means there is no next level; without this test the loop would not
        // end there.
        return needed != 0 && Experience >= needed;
    };
    const int formerLevel = Level;
    while (reachesNextLevel()) LevelUp();
    return Level > formerLevel;
}

// Pays at most one refill per call and keeps the rest: with 500 needed, 450 stored and 100 earned,
// 50 stay in the counter.
bool Player::EarnExperienceAtMaxLevel(int amount) {
    const int needed = GameSettings().ExperiencePerEnergyRefill;
    ExperienceForEnergyRefill += amount;
    if (ExperienceForEnergyRefill < needed) return false;
    AddMaxEnergy();
    ExperienceForEnergyRefill -= needed;
    SendLevelUp(LevelUpParameters(*this, PostMaxLevel));
    return true;
}

// The level rises first because the energy maximum and the reward both depend on it. The analytics
// energy is read after AddMaxEnergy, and the reward adds its own fields before the event is sent.
void Player::LevelUp() {
    ++Level;
    AddMaxEnergy();
    JsonObject analytics = LevelUpParameters(*this, Level);
    UpdateDeckSlotsState();
    GrantLevelReward(analytics);
    SendLevelUp(analytics);
}

void Player::LevelDown() {
    // Looks up the level being left, then lowers it, so the energy below is set to the lower
    // level's maximum.
    const auto* rewards = RewardsOfLevel(Level--);
    SetEnergy(GetMaxEnergy());
    if (!rewards || !rewards->contains("Research")) return;
    // Searches from the back for the last open slot, the counterpart of GrantLevelReward opening
    // the first locked one. Cards and currency from the lost level are kept.
    const auto slot = std::ranges::find(Research.rbegin(), Research.rend(), false, &ResearchSlotData::IsLocked);
    if (slot == Research.rend()) return;
    slot->DeleteResearchData();
    slot->LockSlot();
}

// Gives one kind of reward per level, in the order card, research, gems, gold; an entry with both
// currencies pays only gems.
void Player::GrantLevelReward(JsonObject& analytics) {
    const auto* rewards = RewardsOfLevel(Level);
    if (!rewards) return;
    if (const auto cardName = TryGetCardRewardName(*rewards)) {
        const CardPtr card = MakeCard(*cardName);
        AddCardToLibrary(card, "levelup");
        analytics["cardName"] = card->CardName();
        analytics["rarity"] = card->CardRarity;
        analytics["rewardType"] = "Card";
        if (const auto number = ParseInt(card->CardNumber)) analytics["cardId"] = *number;
    } else if (rewards->contains("Research")) {
        const auto slot = std::ranges::find_if(Research, &ResearchSlotData::IsLocked);
        if (slot != Research.end()) slot->UnlockSlot();
        analytics["rewardType"] = "Research";
    } else if (const bool isGems = rewards->contains("Gems"); isGems || rewards->contains("Gold")) {
        const auto amount = RewardAmount(rewards->at(isGems ? "Gems" : "Gold"));
        if (!amount) return;
        CurrenciesManager::Instance().EarnedCurrency(isGems ? RewardTypes::Gems : RewardTypes::Coins, *amount,
                                                     "levelup", "earned", nullptr, fmt::format("levelup_{}", Level));
        analytics["rewardType"] = isGems ? "gem" : "coin";
        analytics["rewardAmount"] = *amount;
    }
}

// A key for the first deck beats the general one: with FirstDeck "Attack", "CardAttack" is tried
// before "Card".
std::optional<std::string> Player::TryGetCardRewardName(const OrderedMap<std::string, std::string>& rewards) const {
    if (const std::string* forClass = rewards.Find("Card" + FirstDeck)) return *forClass;
    if (const std::string* forAll = rewards.Find("Card")) return *forAll;
    return std::nullopt;
}

bool Player::IsLevelMaxed() const {
    return Level >= GameSettings().MaxPlayerLevel;
}

void Player::UpdateDeckSlotsState() {
    const int unlockLevel = GameSettings().DeckSlotsUnlockLevel;
    // Only ever sets the flag, so slots stay open after a level is lost. An unlock level of 0 or
    // less opens nothing here.
    if (unlockLevel > 0 && Level >= unlockLevel) DeckSlotsUnlocked = true;
}

// With the order A, B, C, first world B and levels 1, 10, 20, B unlocks at 1, A at 10 and C at 20.
// Positions past the end of the levels use the last one.
int Player::WorldUnlockLevel(std::string_view worldKey) const {
    // The player's own first world counts as the first of the order.
    std::size_t position = 0;
    if (worldKey != InitialWorld) {
        for (const std::string& world : GameSettings().AdventureWorldUnlockOrder) {
            if (world != InitialWorld) ++position;
            if (world == worldKey) break;
        }
    }
    const auto& levels = GameSettings().AdventureWorldUnlockLevels;
    return levels.empty() ? 0 : levels[std::min(position, levels.size() - 1)];
}

float Player::GetCurrentBattleSpeedFactor() const {
    const auto& factors = GameSettings().BattleSpeedFactors;
    const int speed = static_cast<int>(CurrentBattleSpeed);
    // A speed without a factor in the settings plays at normal rate, 1.
    return speed >= 0 && speed < std::ssize(factors) ? factors[speed] : 1;
}

}  // namespace Halvery::Vantrel::Models
