#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "battle/rules/powers/battle_power.hpp"
#include "engine/core/ordered_map.hpp"

// What the families of powers share. The rest of the game reaches a power through `BattlePowersHandler`.

namespace Halvery::ThaumerCore::Battle::Powers {

/// Qualifies the class names of powers and battleground effects.
inline constexpr const char* PackagePath = "Halvery.ThaumerCore.Battle.Powers";
inline constexpr const char* YoinkPowerName = "Yoink";

/// The power classes, each under its qualified name.
struct PowerCatalogue {
    OrderedMap<std::string, std::unique_ptr<BattlePower> (*)()> Factories;

    template <class... Classes>
    void Add() {
        ((Factories[fmt::format("{}.{}", PackagePath, SimpleTypeName(typeid(Classes)))] = &Create<Classes>), ...);
    }

private:
    template <class Class>
    static std::unique_ptr<BattlePower> Create() {
        return std::make_unique<Class>();
    }
};

void AddStatPowers(PowerCatalogue& catalogue);
void AddHealthPowers(PowerCatalogue& catalogue);
void AddLastingPowers(PowerCatalogue& catalogue);
void AddHandAuraPowers(PowerCatalogue& catalogue);
void AddOrbPowers(PowerCatalogue& catalogue);
void AddDeckPowers(PowerCatalogue& catalogue);

/// A power's number as an effect keeps it: a fraction of whatever it is applied to, or flat.
struct Amount {
    float Value = 0;
    bool IsPercent = false;

    static Amount X(const BattlePower& power, const PowerParameters& parameters) {
        return {power.GetX(parameters), power.XIsPercent()};
    }

    int Of(int stat) const { return BattlePower::CalculateStatModifier(IsPercent, stat, Value); }
    /// As `Of`, but a flat amount is rounded up too.
    int RoundedUpOf(int stat) const { return IsPercent ? Of(stat) : static_cast<int>(std::ceil(Value)); }
    /// As `Of`, but a flat amount takes no more than there is.
    int ShareOf(int total) const { return IsPercent ? Of(total) : std::min(total, Of(total)); }
    std::string ToString() const {
        return IsPercent ? fmt::format("{}%", std::lrint(Value * 100)) : std::to_string(static_cast<int>(Value));
    }
};

/// A power that only leaves an effect, which is made from the power and the activation.
template <class Effect, Ref<Combatant> PowerParameters::* Side>
class PlaceEffect : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        (parameters.*Side)->AddOrOverwriteStatusEffect(std::make_shared<Effect>(*this, parameters));
    }
};

template <class Effect>
using PlaceOnPerformer = PlaceEffect<Effect, &PowerParameters::Performer>;
template <class Effect>
using PlaceOnReceiver = PlaceEffect<Effect, &PowerParameters::Receiver>;

inline void LowerStat(int& stat, int loss) {
    stat = std::max(stat - loss, 0);
}

inline std::string LossText(int amount) {
    return fmt::format("-{}", amount);
}

}  // namespace Halvery::ThaumerCore::Battle::Powers
