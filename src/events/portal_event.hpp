#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "battle/rules/battle_fwd.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/core/named_enum.hpp"
#include "events/data/portal_data.hpp"

namespace Halvery::Vantrel {

/// The two reward tracks of an event.
NAMED_ENUM(EventpassType, FreePass, PaidPass);

/// A schedule entry joined with its content, its boss and its battleground. It is never saved.
class PortalEvent {
public:
    /// Null, with an error, when the entry's content, boss or tiers are not in the game data.
    static std::shared_ptr<PortalEvent> Create(const PortalConfigData& config);
    PortalEvent(const PortalConfigData& config, const PortalData& content, const PortalBossData& boss);

    std::string SaveName;
    std::string EventKey;
    std::string EventPassShopItemKey;
    DateTime StartDate;
    DateTime EndDate;
    std::string DisplayName;
    std::optional<SpriteData> BackgroundData;
    std::string BattlegroundEffectsIcon;

    CardPtr ComboCard;
    /// The named cards, then a Diamond and a Rare upgrade card.
    CardList PrizePool;
    CardList DiamondPool;
    CardList RarePool;
    std::shared_ptr<PortalOpponent> Opponent;
    OrderedMap<std::string, PortalTierData> Tiers;

    int TierCount() const { return static_cast<int>(Tiers.size()); }
    /// Every tier past the last reads as the last.
    const PortalTierData& GetTier(int tier) const;
    /// The wins at which that tier begins.
    int WinsBeforeTier(int tier) const { return tier > 1 ? GetTier(tier - 1).WinRequirement : 0; }
    /// The boss as it is fought at that tier.
    const PortalBossDifficultyItemData& BossAt(const PortalTierData& tier) const;
    /// All that the chests can hold: the prize pool, then the combo card.
    CardList AllPrizes() const;
    /// New cards for an "Upgrade" or a "Card" reward; none for any other.
    CardList CardsOf(const PortalRewardData& reward) const;
    static CardList CardsOf(const PortalRewardData& reward, const std::string& comboCardName);

    /// How often the chests give a card before they are refilled.
    static int GetLimitsForCardType(const AlchemyCard& card, bool rebalance = true);
    /// Null when the event has none.
    const BattleEffectConfig* GetBattleEffectConfig() const;
    void PrintData() const;

private:
    std::string battleEffectKey;
};

using PortalEventPtr = std::shared_ptr<PortalEvent>;
using PortalEventList = std::vector<PortalEventPtr>;

/// One player's progress in one event, as the save holds it.
struct PortalProgressInfo {
    std::string PortalSaveName;
    /// One more than the number of tiers once all are completed.
    int PortalCurrentTier = 1;
    int PortalBattleWins = 0;
    bool PortalEventpassUnlocked = false;
    OrderedMap<EventpassType, OrderedMap<std::string, bool>> PortalEventpassClaimedTiers{{EventpassType::FreePass, {}},
                                                                                         {EventpassType::PaidPass, {}}};

    /// Asking leaves an entry for the tier in the record.
    bool IsTierClaimed(std::string_view tier, EventpassType track) { return PortalEventpassClaimedTiers[track][tier]; }
    void ClaimTier(std::string_view tier, EventpassType track) { PortalEventpassClaimedTiers[track][tier] = true; }
    bool HasTrack(EventpassType track) const { return track == EventpassType::FreePass || PortalEventpassUnlocked; }
    bool IsTierReached(int tier, EventpassType track) const { return tier < PortalCurrentTier && HasTrack(track); }

    void Fields(auto& field) {
        field("PortalSaveName", PortalSaveName);
        field("PortalCurrentTier", PortalCurrentTier);
        field("PortalBattleWins", PortalBattleWins);
        field("PortalEventpassUnlocked", PortalEventpassUnlocked);
        field("PortalEventpassClaimedFreeTiers", PortalEventpassClaimedTiers);
    }
};

const std::vector<PortalRewardData>& RewardsOn(const PortalTierData& tier, EventpassType track);

}  // namespace Halvery::Vantrel
