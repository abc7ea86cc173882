#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/rules/battle_effect_config.hpp"
#include "battle/rules/effects/status_effects.hpp"

namespace Halvery::Vantrel {

/// What every kind of battleground effect is configured with.
struct BattlegroundStatusEffectParameters {
    /// A string id, as is the tooltip.
    std::string DisplayName;
    std::string IconSpriteName;
    std::string TooltipDescription;
    std::string ActivatedSoundName;
    bool IsDebuff = false;
    std::vector<std::string> AllTraits;
    std::vector<std::string> AnyTrait;

    void Fields(auto& field) {
        field("DisplayName", DisplayName);
        field("IconSpriteName", IconSpriteName);
        field("TooltipDescription", TooltipDescription);
        field("ActivatedSoundName", ActivatedSoundName);
        field("IsDebuff", IsDebuff);
        field("AllTraits", AllTraits);
        field("AnyTrait", AnyTrait);
    }
};

/// A rule of the place rather than of a card. It stays on its side for the whole battle.
class BaseBattlegroundStatusEffect : public SelfCountingPowerEffect {
public:
    explicit BaseBattlegroundStatusEffect(const Json& parameters);

    const BattlegroundStatusEffectParameters EffectParameters;

    virtual std::string Name() const = 0;
    std::string DisplayNameOrFallback() const;
    std::string IconSpriteNameOrFallback() const;
    std::string TooltipDescriptionOrFallback() const;
    bool DoesCardMatchTargetedTraits(const CardPtr& card) const;

    std::string PowerEffectName() const override { return Name(); }
    std::string ParentPowerName() const override { return Name(); }
    std::string ParentDisplayName() const override { return DisplayNameOrFallback(); }
    std::string GetTooltipDescription() const override { return TooltipDescriptionOrFallback(); }
    bool IsDebuff() const override { return EffectParameters.IsDebuff; }
    bool IsInfiniteTurns() const override { return true; }
    Sprite GetIcon() const override;
    SoundId GetStatusEffectActivatedSoundId() const override;

protected:
    virtual std::string FallbackDisplayName() const { return {}; }
    virtual std::string FallbackIconSpritePath() const { return "Card/Icons/FusionAbilities/Orb"; }
    virtual std::string FallbackTooltipDescription() const { return {}; }
};

namespace BattlegroundEffectUtils {

/// Null, with an error, for a class that does not exist.
std::shared_ptr<BaseBattlegroundStatusEffect> CreateBattlegroundEffect(const BattlegroundEffectEntry& entry);
std::shared_ptr<BaseBattlegroundStatusEffect> CreateBattlegroundEffect(const std::string& statusEffectClassName,
                                                                       const std::string& parametersJsonString,
                                                                       const std::string& statusEffectPackagePath);
/// The tooltips of all entries, each followed by a space.
std::string GetBattlegroundEffectTooltip(const std::vector<BattlegroundEffectEntry>& entries);

}  // namespace BattlegroundEffectUtils
}  // namespace Halvery::Vantrel
