#pragma once

#include <optional>
#include <string>

#include "framework/namespaces.hpp"
#include "home/data/daily_login_rewards_config.hpp"

namespace Halvery::Vantrel::Models::Features {

struct CustomSaleV1FeatureValue {
    std::string ShopItemKey;
    std::string OfferName;
    bool IsOneTimePurchase = false;

    void Fields(auto& field) {
        field("shopitemkey", ShopItemKey);
        field("offerName", OfferName);
        field("isOneTimePurchase", IsOneTimePurchase);
    }
};

/// Each switch puts the values that follow it in place of those of the game data.
struct EconomyOverridesFeatureValue {
    bool EnergyTestEnabled = false;
    int BaseAdventureEnergy = 0;
    int LevelsPerNewAdventureEnergy = 0;
    int MaxAdventureEnergy = 0;
    bool DailyLoginRewardsEnabled = false;
    std::optional<Vantrel::DailyLoginRewardsConfig> DailyLoginRewardsConfig;
    bool StaticGoldPerEnergyEnabled = false;
    int StaticGoldPerEnergy = 0;

    void Fields(auto& field) {
        field("EnergyTestEnabled", EnergyTestEnabled);
        field("BaseAdventureEnergy", BaseAdventureEnergy);
        field("LevelsPerNewAdventureEnergy", LevelsPerNewAdventureEnergy);
        field("MaxAdventureEnergy", MaxAdventureEnergy);
        field("DailyLoginRewardsEnabled", DailyLoginRewardsEnabled);
        field("DailyLoginRewardsConfig", DailyLoginRewardsConfig);
        field("StaticGoldPerEnergyEnabled", StaticGoldPerEnergyEnabled);
        field("StaticGoldPerEnergy", StaticGoldPerEnergy);
    }
};

struct ArenaNewbieFeatureValue {
    int RequiredArenaNewbieBattles = 0;

    void Fields(auto& field) { field("RequiredArenaNewbieBattles", RequiredArenaNewbieBattles); }
};

}  // namespace Halvery::Vantrel::Models::Features
