#pragma once

#include <array>
#include <initializer_list>

#include "engine/core/named_enum.hpp"
#include "framework/base_component.hpp"

namespace Halvery::ThaumerCore::Battle {

NAMED_ENUM(BattleFX, Particles_FusionPowersDamage, Particles_FusionPowersHeal, Particles_FusionPowersLowerDefense,
           Particles_CardAttackHit, Particles_CardAttackBlocked, Particles_MasterElementalistFire,
           Particles_Lobotomizer, Projectile_Sword, Projectile_Sword_Opponent, Projectile_ElementalistFire,
           Projectile_MasterElementalistFire, Projectile_Lobotomizer, Particles_PVPGreed, Particles_PVPLearner,
           Particles_PVPLucky, Particles_PVPTieBreak, Particles_Enchanter, Particles_Healer, Total);

/// The scene's effects, one of each kind: its hidden children, named after their kinds.
class BattleEffectsHandler : public Component {
public:
    /// Shown, and under `newParent` when one is given.
    static Node& GetEffect(BattleFX fxType, Node* newParent = nullptr);
    /// Starts the effect afresh at a place in the world.
    static Node& ShowAt(BattleFX fxType, Vec3 position);
    static void ResetEffects(std::initializer_list<BattleFX> effects);

private:
    void Bind(Binder& bind) override;
    void Awake() override;

    std::array<Ref<Node>, static_cast<std::size_t>(BattleFX::Total)> fxInstances;
};

}  // namespace Halvery::ThaumerCore::Battle
