/*
 * Runs the portal events for the player: which are open, how far the player has come in each, what
 * can be claimed, and what a chest gives. Events are rebuilt from the schedule through small
 * caches, while progress records live in a user flag and are handed out as copies, so a change
 * counts once it is stored again. Winning battles lets AdvanceTier move the record on, which makes
 * the rewards of the passed tier claimable on the free track and, with the pass, on the paid one.
 * The chest draw works on SelectedPortal and keeps its counts and streaks on the player.
 */
#include "events/portal_manager.hpp"

#include "app/analytics/analytics_vocabulary.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"
#include "events/screens/portal_parameters.hpp"
#include "framework/screens/ui_manager.hpp"
#include "home/achievements/achievement_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr const char* GameFeature = AnalyticsVocabulary::GameFeatureParameterValue_Events;
constexpr std::array Tracks{EventpassType::FreePass, EventpassType::PaidPass};

PortalEventPtr FindEvent(const PortalEventList& events, const std::string& saveName) {
    const auto found = std::ranges::find(events, saveName, &PortalEvent::SaveName);
    return found == events.end() ? nullptr : *found;
}

// Replaces the whole list, so callers read all the records, change what they need and pass
// everything back.
void StoreProgress(const std::vector<PortalProgressInfo>& records) {
    CurrentPlayer().SetUserFlag(PortalManager::PortalProgressInfoFlag, records);
}

/// Null for a reward that is no currency.
auto EarnFunctionFor(const std::string& rewardType) -> decltype(&CurrenciesManager::EarnedCoins) {
    // The return type is taken from EarnedCoins, so a function added here must have that same
    // signature.
    if (rewardType == Constants::WheelReward) return &CurrenciesManager::EarnedLTECurrency;
    if (rewardType == Constants::RewardCoins) return &CurrenciesManager::EarnedCoins;
    if (rewardType == Constants::RewardGems) return &CurrenciesManager::EarnedGems;
    if (rewardType == Constants::RewardDust) return &CurrenciesManager::EarnedDust;
    return nullptr;
}

// Pays one reward. A currency goes through its earn function, with the amount parsed from the
// reward's value; a value that is no number is logged and pays nothing. Other types go to CardsOf,
// which returns no cards for a type it does not know.
void GrantReward(const PortalRewardData& reward, const std::string& tier, EventpassType track,
                 const PortalEvent& event) {
    const auto earn = EarnFunctionFor(reward.RewardType);
    if (!earn) {
        for (const CardPtr& card : event.CardsOf(reward)) CurrentPlayer().AddCardToLibrary(card, GameFeature);
        if (reward.RewardType == Constants::RewardCard) {
            AchievementManager::Instance().CheckAchievementCompletion(AchievementTypes::Collect);
        }
    } else if (const std::optional<int> amount = ParseInt(reward.RewardValue)) {
        const bool isFree = track == EventpassType::FreePass;
        (CurrenciesManager::Instance().*earn)(*amount, GameFeature,
                                              isFree ? AnalyticsVocabulary::ResourceCategoryParameterValue_Earned
                                                     : AnalyticsVocabulary::ResourceCategoryParameterValue_Paid,
                                              nullptr, "events_" + tier, isFree ? "free" : "premium", ParseInt(tier),
                                              event.SaveName);
    } else {
        Log::Error("Wrong value for the reward {} for event {} at tier {} for eventpass {}", reward.RewardType,
                   event.DisplayName, tier, track);
    }
}

// The limits are the default, rebalanced ones: 4 for an upgrade, 2 for a combo card, 1 for a
// Diamond card and 2 for the rest.
bool IsWonOut(const AlchemyCard& card, const PortalManager::PrizeCounts& counts) {
    return counts.ValueOr(card.CardName()) >= PortalEvent::GetLimitsForCardType(card);
}

bool BelongsTo(const AlchemyCard& card, GachaPrizeTierTypes group) {
    switch (group) {
        // Upgrade cards have a rarity too, so they are ruled out here and counted in their own
        // group alone.
        case GachaPrizeTierTypes::DiamondTier: return !card.IsUpgrade() && card.IsRarityDiamond();
        case GachaPrizeTierTypes::RareTier: return !card.IsUpgrade() && card.IsRarityRare();
        case GachaPrizeTierTypes::UpgradeTier: return card.IsUpgrade();
        default: return true;
    }
}

/// Null when the weights add up to nothing.
template <class T>
const T* PickByWeight(const std::vector<T>& choices) {
    int total = 0;
    for (const T& choice : choices) total += choice.Weight;
    int roll = RulesRandom().Range(0, total);
    for (const T& choice : choices) {
        // Each weight is taken off the roll until it drops below zero. With weights 33, 30, 7 and
        // 30, a roll of 50 leaves 17 after the first and -13 after the second, so the second is
        // picked. The roll must stay below the total, or the loop ends without a pick.
        if ((roll -= choice.Weight) < 0) return &choice;
    }
    return nullptr;
}

struct Prize {
    CardPtr Card;
    int Weight = 1;
};

/// The prizes of one kind that can be won now, and the kind's share of the draws in per cent.
struct PrizeGroup {
    std::vector<Prize> Prizes;
    int Weight = 0;
};

// What a draw must leave out. OnlyRareUpgrade narrows the upgrades without closing the group.
struct DrawLimits {
    bool NoDiamond = false;
    bool NoUpgrade = false;
    bool OnlyRareUpgrade = false;
};

// Sorts what can still be won into four groups, whose shares add up to 100. A group with nothing
// to offer is still returned with its share, so that the other chances do not shift on the first
// roll; DrawPrize deals with landing on it.
std::vector<PrizeGroup> GroupPrizes(const PortalEvent& event, const PortalManager::PrizeCounts& counts,
                                    DrawLimits limits) {
    PrizeGroup diamonds{.Weight = 33}, rares{.Weight = 30}, combo{.Weight = 7}, upgrades{.Weight = 30};
    const auto offer = [&](PrizeGroup& group, const CardPtr& card, int weight = 1) {
        if (!IsWonOut(*card, counts)) group.Prizes.push_back({card, weight});
    };

    // One pick in thirty goes straight to the last Diamond card; the others are shared evenly.
    const int featuredBonus = static_cast<int>(event.DiamondPool.size());
    for (const CardPtr& card : event.DiamondPool) {
        // With three Diamond cards the weights are 29, 29 and 32, 90 in all: the 3 extra are the
        // one pick in thirty. Once the last card is won out, its bonus goes with it and the others
        // are even.
        if (!limits.NoDiamond) offer(diamonds, card, 29 + (card == event.DiamondPool.back() ? featuredBonus : 0));
    }
    for (const CardPtr& card : event.RarePool) offer(rares, card);
    offer(combo, event.ComboCard);
    for (const CardPtr& card : event.PrizePool) {
        if (card->IsUpgrade() && !limits.NoUpgrade) offer(upgrades, card);
    }
    // A lone upgrade is kept whatever its rarity, since the filter could otherwise empty the
    // group.
    if (limits.OnlyRareUpgrade && upgrades.Prizes.size() > 1) {
        std::erase_if(upgrades.Prizes, [](const Prize& prize) { return !prize.Card->IsRarityRare(); });
    }
    return {diamonds, rares, combo, upgrades};
}

/// A roll that lands on an empty group is made again among the others, and without the limits of a first draw.
CardPtr DrawPrize(const std::vector<PrizeGroup>& firstRoll, std::vector<PrizeGroup> redraw) {
    // Never null here, because the four shares are fixed and an empty group keeps its own.
    const PrizeGroup* group = PickByWeight(firstRoll);
    if (group->Prizes.empty()) {
        // The shares that are left keep their proportions: without Diamond cards, for example,
        // they are 30, 7 and 30 out of 67.
        std::erase_if(redraw, [](const PrizeGroup& other) { return other.Prizes.empty(); });
        group = PickByWeight(redraw);
    }
    return group ? PickByWeight(group->Prizes)->Card : nullptr;
}

}  // namespace

bool PortalManager::HasUnlockedEvents() const {
    return CurrentPlayer().Level >= GameSettings().EventsUnlockLevel;
}

// Rebuilds the events when the save names of the matching entries, or their order, differ from the
// last time. Otherwise the same objects are returned, so other changes to an entry go unnoticed
// until the cache is cleared. A rebuild makes new objects, but a pointer held elsewhere keeps its
// old one alive.
const PortalEventList& PortalManager::EventCache::Refresh(bool (*belongs)(const PortalConfigData&)) {
    auto entries = GameDataManager::Instance().PortalConfigsData() | std::views::filter(belongs);
    if (std::ranges::equal(entries, SaveNames, {}, &PortalConfigData::SaveName)) return Events;

    *this = {};
    for (const PortalConfigData& entry : entries) {
        // The name is kept even when Create fails; without it the lists would differ at each call,
        // and everything would be rebuilt and the error logged again.
        SaveNames.push_back(entry.SaveName);
        if (PortalEventPtr event = PortalEvent::Create(entry)) Events.push_back(std::move(event));
    }
    return Events;
}

const PortalEventList& PortalManager::GetAllCurrentPortalEvents() {
    return currentPortals.Refresh([](const PortalConfigData& entry) {
        return TimeManager::Instance().GetTimeIntervalSinceNow(entry.StartDate()) < 0 &&
               TimeManager::Instance().GetTimeIntervalSinceNow(entry.EndDate()) > 0;
    });
}

const PortalEventList& PortalManager::GetAllUpcomingPortalEvents() {
    // Sorts the game data itself, not a copy, so that the first upcoming event is the next to
    // start. GetNextPortalEvent relies on this order.
    std::ranges::stable_sort(GameDataManager::Instance().PortalConfigsData(), {}, &PortalConfigData::StartTimestamp);
    return upcomingPortals.Refresh([](const PortalConfigData& entry) {
        return TimeManager::Instance().GetTimeIntervalSinceNow(entry.StartDate()) > 0;
    });
}

const PortalEventList& PortalManager::GetAllInactivePortalEvents() {
    return inactivePortals.Refresh([](const PortalConfigData& entry) {
        return TimeManager::Instance().GetTimeIntervalSinceNow(entry.EndDate()) <= 0;
    });
}

PortalEventPtr PortalManager::GetNextPortalEvent() {
    const PortalEventList& upcoming = GetAllUpcomingPortalEvents();
    return upcoming.empty() ? nullptr : upcoming.front();
}

PortalEventPtr PortalManager::GetNextPortalEventToClose() {
    const PortalEventList& running = GetAllCurrentPortalEvents();
    return running.empty() ? nullptr : *std::ranges::min_element(running, {}, &PortalEvent::EndDate);
}

void PortalManager::ResetLTEData() {
    currentPortals = {};
    upcomingPortals = {};
    SelectedPortal = nullptr;
}

std::vector<PortalProgressInfo> PortalManager::GetPortalProgressInfoList() {
    // The flag is given an empty list first, so that the read below finds one.
    if (!CurrentPlayer().HasUserFlag(PortalProgressInfoFlag)) StoreProgress({});
    return CurrentPlayer().GetUserFlag<std::vector<PortalProgressInfo>>(PortalProgressInfoFlag);
}

// Asking for an unknown event stores a fresh record for it, at tier 1 with no wins. The result is
// a copy; pass it to SavePortalProgressInfo to keep a change.
PortalProgressInfo PortalManager::GetPortalProgressInfo(const std::string& saveName) {
    auto records = GetPortalProgressInfoList();
    const auto found = std::ranges::find(records, saveName, &PortalProgressInfo::PortalSaveName);
    if (found != records.end()) return *found;
    records.push_back({.PortalSaveName = saveName});
    StoreProgress(records);
    return records.back();
}

// Overwrites the record of the same save name or adds a new one, so an event has a single record
// as long as writes come through here.
void PortalManager::SavePortalProgressInfo(const PortalProgressInfo& record) {
    auto records = GetPortalProgressInfoList();
    const auto found = std::ranges::find(records, record.PortalSaveName, &PortalProgressInfo::PortalSaveName);
    (found == records.end() ? records.emplace_back() : *found) = record;
    StoreProgress(records);
}

// Covers whatever is not running now, which includes events yet to start and those that the game
// data no longer has.
std::vector<PortalProgressInfo> PortalManager::GetInactivePortalProgressInfo() {
    const PortalEventList& running = GetAllCurrentPortalEvents();
    auto records = GetPortalProgressInfoList();
    std::erase_if(records, [&](const auto& record) { return FindEvent(running, record.PortalSaveName) != nullptr; });
    return records;
}

void PortalManager::DeleteInactivePortalProgressInfo() {
    auto records = GetPortalProgressInfoList();
    std::erase_if(records, [this](const PortalProgressInfo& record) {
        // A record goes when its event is not running and nothing is left to claim. An event gone
        // from the game data counts as having nothing to claim, so its record goes as well.
        return !FindEvent(GetAllCurrentPortalEvents(), record.PortalSaveName) && !HasSomethingToClaim(record);
    });
    StoreProgress(records);
}

// Takes the record by value because IsTierClaimed adds entries to it. With the current tier at 3,
// tiers 1 and 2 are looked at on the free track, and on the paid one if the pass is unlocked.
// Without a matching event the loop does not start and the answer is false.
bool PortalManager::HasSomethingToClaim(PortalProgressInfo record) {
    PortalEventPtr event = FindEvent(GetAllInactivePortalEvents(), record.PortalSaveName);
    if (!event) event = FindEvent(GetAllUpcomingPortalEvents(), record.PortalSaveName);
    for (int tier = 1; event && tier <= event->TierCount(); ++tier) {
        for (const EventpassType track : Tracks) {
            if (record.IsTierReached(tier, track) && !record.IsTierClaimed(std::to_string(tier), track)) return true;
        }
    }
    return false;
}

PortalManager::Rewards PortalManager::GetAllPossibleRewardsFromEvent(const PortalEvent& event) {
    // Called for its side effect: it leaves a progress record for the event.
    GetPortalProgressInfo(event.SaveName);
    Rewards rewards;
    for (const auto& [number, tier] : event.Tiers) {
        for (const EventpassType track : Tracks) std::ranges::copy(RewardsOn(tier, track), std::back_inserter(rewards));
    }
    return rewards;
}

// Pays the rewards of a tier once, and false means that nothing was paid. It checks the claim but
// not whether the tier has been reached or the pass bought, which is up to the caller, as in
// ClaimAllRewardsFromEvent.
bool PortalManager::GrantTierRewards(const std::string& tier, EventpassType track, const PortalEvent& event) {
    PortalProgressInfo record = GetPortalProgressInfo(event.SaveName);
    const PortalTierData* tierData = event.Tiers.Find(tier);
    if (!tierData || record.IsTierClaimed(tier, track)) return false;

    for (const PortalRewardData& reward : RewardsOn(*tierData, track)) GrantReward(reward, tier, track, event);
    record.ClaimTier(tier, track);
    SavePortalProgressInfo(record);
    PlayerDataManager::Instance().SaveGame();
    return true;
}

PortalManager::Rewards PortalManager::ClaimAllRewardsFromEvent(const PortalEvent& event) {
    // One copy serves the whole loop, since claiming changes neither the current tier nor the
    // pass; GrantTierRewards reads the claims afresh.
    const PortalProgressInfo record = GetPortalProgressInfo(event.SaveName);
    Rewards claimed;
    for (int tier = 1; tier <= event.TierCount(); ++tier) {
        for (const EventpassType track : Tracks) {
            if (!record.IsTierReached(tier, track) || !GrantTierRewards(std::to_string(tier), track, event)) continue;
            std::ranges::copy(RewardsOn(event.GetTier(tier), track), std::back_inserter(claimed));
        }
    }
    return claimed;
}

PortalManager::Rewards PortalManager::ClaimAllFinishedEventsRewards() {
    Rewards claimed;
    // The loop runs over a copy, so the claims can rewrite the stored list meanwhile.
    for (const PortalProgressInfo& record : GetInactivePortalProgressInfo()) {
        const PortalEventPtr event = FindEvent(GetAllInactivePortalEvents(), record.PortalSaveName);
        if (!event) {
            Log::Error("Couldn't redeem rewards of portal event {} due to the portal not appearing in gamedata",
                       record.PortalSaveName);
            continue;
        }
        for (PortalRewardData reward : ClaimAllRewardsFromEvent(*event)) {
            // The list mixes rewards of several events, so the placeholder has to become a card
            // name while its event is still known.
            if (reward.RewardValue == Constants::ComboCardReward) reward.RewardValue = event->ComboCard->CardName();
            claimed.push_back(std::move(reward));
        }
    }
    return claimed;
}

// Moves on by one tier at most. Wins are a running total and are not reset: with requirements of 3
// and 7, a player with 7 wins at tier 1 needs two calls to complete both tiers.
bool PortalManager::AdvanceTier() {
    if (!SelectedPortal) return false;
    PortalProgressInfo record = GetPortalProgressInfo(SelectedPortal->SaveName);
    if (record.PortalBattleWins < SelectedPortal->GetTier(record.PortalCurrentTier).WinRequirement) return false;

    // Stops at one past the last tier. With five tiers that is 6, which IsTierReached needs in
    // order to count tier 5 as reached.
    if (record.PortalCurrentTier <= SelectedPortal->TierCount()) ++record.PortalCurrentTier;
    SavePortalProgressInfo(record);
    AchievementManager::Instance().CheckAchievementCompletion(AchievementTypes::Portal);
    PlayerDataManager::Instance().SaveGame();
    return true;
}

void PortalManager::MarkEventPassAsPurchased(const std::string& saveName) {
    PortalProgressInfo record = GetPortalProgressInfo(saveName);
    record.PortalEventpassUnlocked = true;
    SavePortalProgressInfo(record);
    PlayerDataManager::Instance().SaveGame();
    // Raised after the record is stored, so that listeners who read it find the pass unlocked.
    // Paid rewards of tiers already passed can be claimed from then on.
    EventPassPurchased.Raise();
}

void PortalManager::ShowTierRewardsEarned(int tier, EventpassType track) const {
    if (!SelectedPortal) return;
    PortalRewardPopupParameters parameters;
    for (const PortalRewardData& reward : RewardsOn(SelectedPortal->GetTier(tier), track)) {
        if (reward.RewardType != Constants::RewardUpgrade && reward.RewardType != Constants::RewardCard) continue;
        std::ranges::copy(SelectedPortal->CardsOf(reward), std::back_inserter(parameters.CardList));
        // Counts rewards, not cards: "Rare:3" adds three cards to the list but one type.
        ++parameters.CardTypes;
    }
    if (!parameters.CardList.empty()) UI().ActivateGUI("PortalRewardPopup", parameters);
}

// Draws a prize from the selected event, books it and adds it to the library. Null without a
// selected event or when nothing can be drawn. The limits are settled before the draw, and the
// counts and streaks are updated after it, so they affect the next draw.
CardPtr PortalManager::AwardGatchaPrize() {
    if (!SelectedPortal) return nullptr;
    const PortalEvent& event = *SelectedPortal;
    Player& player = CurrentPlayer();
    PrizeCounts& counts = PortalCardLimits()[event.SaveName];
    // Once all the prizes, combo card included, have reached their limits, the counts start again
    // from nothing. This has to come before the groups are built, which would otherwise all be
    // empty.
    if (CheckIfAllCardsWon()) counts.clear();

    const bool isFirstPaid =
        player.GetUserFlag<bool>(PlayerPaidForPortalSpin) && !player.GetUserFlag<bool>(PlayerFirstPaidPortalSpin);
    const bool isFirstFree = !isFirstPaid && !player.GetUserFlag<bool>(PlayerFirstFreePortalSpin);
    if (isFirstPaid) player.SetUserFlag(PlayerFirstPaidPortalSpin, true);
    // Set by a paid draw too, so a player whose first draw is paid does not get the first free
    // one's treatment later.
    player.SetUserFlag(PlayerFirstFreePortalSpin, true);

    const auto isStreakFull = [&, limit = GetStreakLimits()](const char* flag) {
        return limit > 0 && player.GetUserFlag<int>(flag) >= limit;
    };
    const bool diamondsLeft = !CheckIfAllCardsWon(GachaPrizeTierTypes::DiamondTier);
    const bool upgradesLeft = !CheckIfAllCardsWon(GachaPrizeTierTypes::UpgradeTier);
    // A streak closes its group only while the other group still has something to win, so the
    // redraw is not left empty by the streak.
    const DrawLimits streaks{.NoDiamond = upgradesLeft && isStreakFull(PlayerSpinsDiamondWon),
                             .NoUpgrade = diamondsLeft && isStreakFull(PlayerSpinsUpgradeWon)};
    DrawLimits firstRoll = streaks;
    // The first paid draw also leaves out upgrades while Diamond cards remain. This binds the
    // first roll alone: if that lands on an empty group, the redraw follows just the streaks.
    firstRoll.NoUpgrade |= isFirstPaid && diamondsLeft;
    firstRoll.OnlyRareUpgrade = isFirstFree;

    const CardPtr card = DrawPrize(GroupPrizes(event, counts, firstRoll), GroupPrizes(event, counts, streaks));
    if (!card) {
        Log::Error("{} No prize of {} can be drawn", LogTag(), event.SaveName);
        return nullptr;
    }
    ++counts[card->CardName()];
    SaveCardStreak(*card);
    // The library gets a new card, because the drawn one belongs to the event and is offered again
    // in later draws.
    player.AddCardToLibrary(card->IsUpgrade() ? MakeUpgradeCard(card->CardRarity) : MakeCard(card->CardName()),
                            GameFeature);
    AchievementManager::Instance().CheckAchievementCompletion(AchievementTypes::Collect);
    return card;
}

bool PortalManager::CheckIfAllCardsWon(GachaPrizeTierTypes prizeTier) {
    if (!SelectedPortal) return false;
    const PrizeCounts& counts = PortalCardLimits()[SelectedPortal->SaveName];
    const CardList cards =
        prizeTier == GachaPrizeTierTypes::AllTiers ? SelectedPortal->AllPrizes() : SelectedPortal->PrizePool;
    // A group without any cards counts as won out. The combo card is looked at for AllTiers alone,
    // as PrizePool does not hold it.
    return std::ranges::all_of(
        cards, [&](const CardPtr& card) { return !BelongsTo(*card, prizeTier) || IsWonOut(*card, counts); });
}

int PortalManager::GetStreakLimits() const {
    const int bucket = CurrentPlayer().PlayerBucketRandomNum;
    // Players with a positive even bucket number may win two in a row, so 4 gives 2, while 3 and 0
    // give 0, which means no streak limit.
    return bucket > 0 && bucket % 2 == 0 ? 2 : 0;
}

void PortalManager::SaveCardStreak(const AlchemyCard& card) {
    Player& player = CurrentPlayer();
    const auto count = [&](const char* flag, GachaPrizeTierTypes group) {
        // A card outside the group sets its count back to 0, so the flags hold unbroken runs:
        // Diamond, Diamond, upgrade leaves 0 for Diamond and 1 for upgrades.
        player.SetUserFlag(flag, BelongsTo(card, group) ? player.GetUserFlag<int>(flag) + 1 : 0);
    };
    count(PlayerSpinsUpgradeWon, GachaPrizeTierTypes::UpgradeTier);
    count(PlayerSpinsDiamondWon, GachaPrizeTierTypes::DiamondTier);
}

// A reference to the player's own map, so the counts that AwardGatchaPrize raises or clears change
// the player directly.
OrderedMap<std::string, PortalManager::PrizeCounts>& PortalManager::PortalCardLimits() {
    return CurrentPlayer().PortalCardLimits;
}

std::vector<int>& PortalManager::PortalGatchaPrice() {
    return CurrentPlayer().PortalGatchaPrice;
}

}  // namespace Halvery::Vantrel
