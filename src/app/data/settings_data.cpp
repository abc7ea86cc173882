/*
 * Picks values out of the loaded settings for a card type, a name or the running application
 * version. The CardLevelSettings methods map a card type to a field or list, and the SettingsData
 * methods look names up in the record's lists and cost map. The code here changes none of the
 * settings, so each answer follows what the record holds at the moment of the call.
 */
#include "app/data/settings_data.hpp"

#include "engine/platform/device.hpp"

namespace Halvery::Vantrel::Configs {

namespace {

bool Lists(const std::vector<std::string>& names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

}  // namespace

int CardLevelSettings::GetCardMaxLevel(AlchemyCardType cardType) const {
    switch (cardType) {
        case AlchemyCardType::Hero: return MaxChampionCardUpgradeLevel;
        case AlchemyCardType::FinalForm:
        case AlchemyCardType::Combo: return MaxFinalFormCardUpgradeLevel;
        // Action cards land here, together with each type not named above.
        default: return MaxActionCardUpgradeLevel;
    }
}

bool CardLevelSettings::GetCardUseScalableArtState(AlchemyCardType cardType) const {
    switch (cardType) {
        case AlchemyCardType::Hero: return ChampionUseScalableArtStates;
        case AlchemyCardType::Action: return ActionUseScalableArtStates;
        case AlchemyCardType::FinalForm:
        case AlchemyCardType::Combo: return FinalFormUseScalableArtStates;
        // Unlike the maximum level, other types do not borrow the action setting.
        default: return false;
    }
}

int CardLevelSettings::GetCardUniqueBackgroundMinLevel(AlchemyCardType cardType) const {
    return cardType == AlchemyCardType::Hero ? ChampionCardUniqueBackgroundMinLevel
                                             : NonChampionCardUniqueBackgroundMinLevel;
}

int CardLevelSettings::GetUpgradeStatBonus(AlchemyCardType cardType, int rarityIndex) const {
    const auto bonusIn = [=](const std::vector<int>& bonuses) {
        // The bounds test comes before the access: with bonuses {1, 2, 4}, index 2 gives 4, while
        // -1 and 3 give 0.
        return rarityIndex >= 0 && rarityIndex < std::ssize(bonuses) ? bonuses[rarityIndex] : 0;
    };
    switch (cardType) {
        case AlchemyCardType::Hero: return bonusIn(ChampionRarityUpgradeBonus);
        case AlchemyCardType::FinalForm: return bonusIn(FinalFormRarityUpgradeBonus);
        case AlchemyCardType::Combo: return bonusIn(ComboRarityUpgradeBonus);
        default: return bonusIn(ActionRarityUpgradeBonus);
    }
}

const MigrationSettings& SettingsData::Migration() const {
    const std::string version = Device().AppVersion;
    // Version 1.4.0 counts as beta when the list holds either 1.4.0 or 1.4.0_Android.
    const bool isBeta = Lists(MigrationBetaVersions, version) || Lists(MigrationBetaVersions, version + "_Android");
    // The reference points into this object and must not outlive it.
    return isBeta ? MigrationSettingsBeta : MigrationSettings;
}

bool SettingsData::IsHiddenFeatureEnabled(std::string_view featureName) const {
    return Lists(HiddenFeaturesEnabled, featureName);
}

bool SettingsData::IsFTUESequenceEnabled(std::string_view stepName) const {
    return Lists(EnabledFTUESequences, stepName);
}

int SettingsData::GetFinalFormOrbCostForRarity(const std::string& rarity) const {
    return FinalFormOrbCosts.ValueOr(rarity);
}

}  // namespace Halvery::Vantrel::Configs
