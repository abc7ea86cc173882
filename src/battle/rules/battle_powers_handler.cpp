/*
 * Finds a battle power by name, creates it on first use and passes activation, costs and texts on
 * to it. Nearly everything goes through `GetPower`, which turns a short name into a full key and
 * keeps the created object in a shared registry. Callers therefore share one object per key, and a
 * name without a power leads to a fallback value rather than a failure.
 */
#include "battle/rules/battle_powers_handler.hpp"

#include "battle/rules/powers/power_activation_parameters.hpp"
#include "battle/rules/powers/power_catalogue.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/core/global.hpp"
#include "engine/core/log.hpp"

namespace Halvery::Vantrel {
namespace {

struct Registry {
    // Each function adds its group of factories to the one catalogue. A new group must be listed
    // here, or its powers will not be found.
    Registry() {
        using namespace Powers;
        for (const auto add :
             {AddStatPowers, AddHealthPowers, AddLastingPowers, AddHandAuraPowers, AddOrbPowers, AddDeckPowers}) {
            add(Catalogue);
        }
    }

    Powers::PowerCatalogue Catalogue;
    // Owns the created powers. `GetPower` hands out plain pointers into it, so callers must not
    // delete them.
    OrderedMap<std::string, std::unique_ptr<BattlePower>> PowersCache;
};

// The fallback text serves two cases: no such power, and a power that has no text of the wanted
// kind.
std::string Describe(const std::string& powerName, const auto& describe) {
    const BattlePower* power = BattlePowersHandler::GetPower(powerName);
    return (power ? describe(*power) : std::nullopt).value_or("Missing " + powerName + " description.");
}

}  // namespace

// An empty name and the orb name are expected and give null without an error. A power keeps the
// name used by the call that created it; later calls for the same key do not rename it.
BattlePower* BattlePowersHandler::GetPower(const std::string& powerName, bool powerNameIsFullyClassQualified) {
    if (powerName.empty() || EqualsIgnoreCase(powerName, OrbPowerName)) return nullptr;
    const std::string key = powerNameIsFullyClassQualified ? powerName : GetFullyQualifiedClassName(powerName);
    Registry& registry = Global<Registry>();
    if (const auto* cached = registry.PowersCache.Find(key)) return cached->get();

    const auto create = registry.Catalogue.Factories.ValueOr(key);
    // Failures are not cached, so each further request for an unknown name logs the error again.
    if (!create) {
        Log::Error("Could not find power implementation for [{}]", key);
        return nullptr;
    }
    // The right side runs first, so a factory that throws leaves no empty entry behind in the
    // cache.
    const auto& power = registry.PowersCache[key] = create();
    power->SetPowerName(powerName);
    return power.get();
}

// The resolve step is compared before the conditions, so a power is only asked about them in its
// own step. Calling this for the same power in each step is therefore fine: it acts in the
// matching one and gives None in the others. After activation the result tells only whether the
// context was a faction's or a fusion's.
ActivatedPower BattlePowersHandler::ActivatePower(PowerActivationParameters& parameters) {
    const std::string& name = parameters.PowerName;
    BattlePower* power = GetPower(name);
    if (!power) {
        Log::Warning("No power found for [{}], so doing nothing", name);
        return ActivatedPower::None;
    }
    if (power->ResolveStep() != parameters.ResolveStep) {
        Log::Info("{} is not right resolve step for [{}], skipping in this step", parameters.ResolveStep, name);
        return ActivatedPower::None;
    }
    if (!power->CanPowerBeActivated(parameters)) {
        Log::Info("Battle conditions not met for [{}] to activate", name);
        return ActivatedPower::None;
    }
    Log::Info("[Powers] activating power: [{}] for step: {}", name, parameters.ResolveStep);
    power->ActivatePower(parameters);
    return parameters.IsFactionContext ? ActivatedPower::Thaumer : ActivatedPower::Fusion;
}

Task<> BattlePowersHandler::PerformExtraAnimationsAsync(const std::string& powerName,
                                                        const BattlePowerAnimationContext& animationContext,
                                                        const PowerParameters& parameters) {
    BattlePower* power = GetPower(powerName);
    // Without a power there is nothing to play, and an empty task is returned.
    return power ? power->PerformExtraAnimationsAsync(animationContext, parameters) : Task<>();
}

std::string BattlePowersHandler::GetPowerDisplayName(const std::string& powerName) {
    const BattlePower* power = GetPower(powerName);
    return power ? power->DisplayName() : powerName;
}

std::string BattlePowersHandler::GetPowerIcon(const std::string& powerName) {
    const BattlePower* power = GetPower(powerName);
    const std::string icon = power ? power->Icon() : "";
    // Covers both an unknown power and a power without an icon.
    return icon.empty() ? OrbPowerName : icon;
}

int BattlePowersHandler::GetPowerOrbCost(const std::string& powerName, const PowerParameters* parameters) {
    const BattlePower* power = GetPower(powerName);
    // An unknown power costs nothing, which callers cannot tell apart from a power that is free.
    return power ? power->GetPowerOrbCost(parameters) : 0;
}

std::string BattlePowersHandler::GetPowerType(const std::string& powerName) {
    const BattlePower* power = GetPower(powerName);
    return power ? power->Type() : "Unknown Type";
}

std::string BattlePowersHandler::GetLocalizedPowerDescription(const std::string& powerName, int rank) {
    return Describe(powerName, [&](const BattlePower& power) { return power.GetLocalizedDescription(rank); });
}

std::string BattlePowersHandler::GetLocalizedPowerDescriptionWithCardStats(const AlchemyCard& card) {
    return Describe(card.FusionAbility,
                    [&](const BattlePower& power) { return power.GetLocalizedDescriptionWithCardStats(card); });
}

std::string BattlePowersHandler::GetLocalizedGlossaryPowerDescription(const std::string& powerName) {
    return Describe(powerName, [](const BattlePower& power) { return power.GetLocalizedGlossaryDescription(); });
}

// For "Heal" this gives the package path followed by ".HealPower". The catalogue's keys must have
// this form, or short names will not find them.
std::string BattlePowersHandler::GetFullyQualifiedClassName(const std::string& powerName) {
    return fmt::format("{}.{}Power", Powers::PackagePath, powerName);
}

}  // namespace Halvery::Vantrel
