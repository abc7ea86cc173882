#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/audio/sound_id.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// How the currencies look and sound.
struct CurrencyConfig {
    struct Config {
        std::string Name;
        std::string Sprite;
        float SpriteScale = 1;
        /// Its counter shows a plus sign.
        bool ShowPurchasable = false;
        /// As in a template: "#rrggbb" or the name of a theme colour.
        std::string TextColor = "#000000";
        std::string AnalyticsName;
        SoundId PurchasedSound = SoundId::Coin;
        SoundId EarnedSound = SoundId::Coin;

        void Fields(auto& field) {
            field("name", Name);
            field("sprite", Sprite);
            field("spriteScale", SpriteScale);
            field("showPurchasable", ShowPurchasable);
            field("textColor", TextColor);
            field("analyticsName", AnalyticsName);
            field("purchasedSound", PurchasedSound);
            field("earnedSound", EarnedSound);
        }
    };

    std::string PvpCurrencyName;
    std::string HeroicCurrencyName;
    std::string LteCurrencyName;
    std::string BasicCurrencyName;
    std::string PremiumCurrencyName;
    std::string DustCurrencyName;
    /// The least time between two currency sounds.
    float RepeatedSFXDelaySeconds = 0.3f;
    Config UnknownConfig;
    std::vector<Config> Configurations;

    /// The one among the game's assets, read on first use.
    static const CurrencyConfig& Shipped();

    /// Both ignore case and fall back on `UnknownConfig`.
    const Config& GetConfig(std::string_view name) const;
    const Config& GetConfigByAnalyticsName(std::string_view analyticsName) const;

    void Fields(auto& field) {
        field("pvpCurrencyName", PvpCurrencyName);
        field("heroicCurrencyName", HeroicCurrencyName);
        field("lteCurrencyName", LteCurrencyName);
        field("basicCurrencyName", BasicCurrencyName);
        field("premiumCurrencyName", PremiumCurrencyName);
        field("dustCurrencyName", DustCurrencyName);
        field("repeatedSfxDelaySeconds", RepeatedSFXDelaySeconds);
        field("unknownConfig", UnknownConfig);
        field("configurations", Configurations);
    }
};

}  // namespace Halvery::Vantrel
