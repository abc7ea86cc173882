/*
 * Joins a schedule entry with its portal content and its boss into one event, and answers for its
 * tiers, prizes and card limits. Create checks the game data first, so that the later lookups of a
 * tier or a boss can count on at least one of each. The constructor then builds the cards and
 * sorts them into the pools from which PortalManager draws its prizes.
 */
#include "events/portal_event.hpp"

#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "battle/rules/battle_effect_config.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Vantrel {
namespace {

// GetTier builds its key from a number and has no fallback, so the keys must run "1", "2", "3" in
// stored order. Keys "1" and "3" fail at the second, where "2" is due.
bool HasConsecutiveTiers(const PortalData& content) {
    int number = 0;
    return !content.Tiers.empty() &&
           std::ranges::all_of(content.Tiers, [&](const auto& tier) { return tier.first == std::to_string(++number); });
}

/// "Rare" is one boost and "Rare:3" three.
CardList MakeBoosts(const std::string& value) {
    const std::size_t colon = value.find(':');
    const std::optional<int> count = colon == std::string::npos ? 1 : ParseInt(value.substr(colon + 1));
    if (!count) Log::Error("[PortalEvent] The upgrade reward \"{}\" has no valid count", value);
    CardList boosts;
    // A count that cannot be read gives no cards, and so does zero or less.
    for (int i = 0; i < count.value_or(0); ++i) boosts.push_back(MakeUpgradeCard(value.substr(0, colon)));
    return boosts;
}

}  // namespace

PortalEventPtr PortalEvent::Create(const PortalConfigData& config) {
    GameDataManager& gameData = GameDataManager::Instance();
    const PortalData* content = gameData.PortalData().Find(config.PortalKey);
    const PortalBossData* boss = gameData.PortalBossData().Find(config.BossKey);
    // BossAt falls back on the first difficulty, so an empty list has to be turned away here.
    if (content && HasConsecutiveTiers(*content) && boss && !boss->Opponent->Difficulty.empty()) {
        return std::make_shared<PortalEvent>(config, *content, *boss);
    }
    Log::Error("[PortalEvent] Leaving out {}: its content \"{}\" or its boss \"{}\" is missing or incomplete",
               config.SaveName, config.PortalKey, config.BossKey);
    return nullptr;
}

PortalEvent::PortalEvent(const PortalConfigData& config, const PortalData& content, const PortalBossData& boss)
    : SaveName(config.SaveName),
      EventKey(config.PortalKey),
      EventPassShopItemKey(config.EventPassShopItemKey),
      StartDate(config.StartDate()),
      EndDate(config.EndDate()),
      DisplayName(config.DisplayName),
      BackgroundData(config.BackgroundImageData),
      BattlegroundEffectsIcon(config.BattlegroundEffectsIcon),
      ComboCard(MakeCard(content.ComboCard)),
      Opponent(boss.Opponent),
      Tiers(content.Tiers),
      battleEffectKey(config.BGEKey) {
    // The two pools share the card objects of PrizePool and keep its order, which matters: the
    // draw favours the last Diamond card.
    for (const std::string& name : content.PrizePool) {
        const CardPtr card = PrizePool.emplace_back(MakeCard(name));
        if (card->IsRarityDiamond()) DiamondPool.push_back(card);
        if (card->IsRarityRare()) RarePool.push_back(card);
    }
    // Added after the loop, so that the upgrade cards stay out of DiamondPool and RarePool in
    // spite of their rarity.
    PrizePool.push_back(MakeUpgradeCard(AlchemyCard::CardRarityDiamond));
    PrizePool.push_back(MakeUpgradeCard(AlchemyCard::CardRarityRare));
}

const PortalTierData& PortalEvent::GetTier(int tier) const {
    // With five tiers, 0 reads as tier 1 and 9 as tier 5. The clamp needs at least one tier, which
    // Create has checked.
    return Tiers.at(std::to_string(std::clamp(tier, 1, TierCount())));
}

const PortalBossDifficultyItemData& PortalEvent::BossAt(const PortalTierData& tier) const {
    const auto* boss = Opponent->Difficulty.Find(std::to_string(tier.BossDifficulty));
    return boss ? *boss : Opponent->Difficulty.front().second;
}

CardList PortalEvent::AllPrizes() const {
    CardList prizes = PrizePool;
    prizes.push_back(ComboCard);
    return prizes;
}

CardList PortalEvent::CardsOf(const PortalRewardData& reward) const {
    return CardsOf(reward, ComboCard->CardName());
}

CardList PortalEvent::CardsOf(const PortalRewardData& reward, const std::string& comboCardName) {
    if (reward.RewardType == Constants::RewardUpgrade) return MakeBoosts(reward.RewardValue);
    if (reward.RewardType != Constants::RewardCard) return {};
    // A reward can name the combo card by a placeholder, which is exchanged here for the real
    // name.
    const std::string& name = reward.RewardValue == Constants::ComboCardReward ? comboCardName : reward.RewardValue;
    if (name.empty()) return {};
    return {MakeCard(name)};
}

int PortalEvent::GetLimitsForCardType(const AlchemyCard& card, bool rebalance) {
    if (card.IsUpgrade()) return rebalance ? 4 : 5;
    // Tested before the rarity, so a combo card of Diamond rarity may be won twice, not once.
    if (card.GetComboCount() > 0) return 2;
    if (card.IsRarityDiamond()) return 1;
    return rebalance ? 2 : 3;
}

const BattleEffectConfig* PortalEvent::GetBattleEffectConfig() const {
    return GameDataManager::Instance().BattleEffectConfigData().Find(battleEffectKey);
}

void PortalEvent::PrintData() const {
    Log::Info("[PortalEvent] {} runs from {} to {}", EventKey, StartDate, EndDate);
}

const std::vector<PortalRewardData>& RewardsOn(const PortalTierData& tier, EventpassType track) {
    return track == EventpassType::FreePass ? tier.FreeRewards : tier.PaidRewards;
}

}  // namespace Halvery::Vantrel
