#pragma once

#include <optional>

#include "battle/rules/combatant_data.hpp"
#include "battle/rules/pvp_power.hpp"
#include "framework/base_component.hpp"

namespace Halvery::Vantrel {

/// The icon of a player type, or of the class power chosen on top of it.
class ThaumerTypeIcon : public BaseComponent {
public:
    void SetAlchemyType(const Player& player);
    void SetAlchemyType(const CombatantData& combatantData);
    void SetAlchemyType(ThaumerType type);
    void SetAlchemyType(const PVPPower& power);
    void Initialize();

protected:
    void Bind(Binder& bind) override;

private:
    void SetTypeOrPower(ThaumerType type, const std::string& powerName);

    Ref<Image> image;
    std::optional<PVPPower> pvpPower;
    ThaumerType thaumerType = ThaumerType::None;
    bool onlyBaseType = false;
};

}  // namespace Halvery::Vantrel
