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
    /// Without a name, the player's own power is the selected one.
    void Refresh(std::string selectedPVPPowerName = {});
    void SetButtonCallback(Action callback) { buttonCallback = std::move(callback); }

    const std::optional<PVPPower>& Power() const { return pvpPower; }
    ThaumerType Type() const { return thaumerType; }

protected:
    void Bind(Binder& bind) override;

private:
    void SetTypeOrPower(ThaumerType type, const std::string& powerName);
    void Awake() override;

    Ref<Image> image, normalBackground;
    Ref<Node> selectedLook, lockedOverlay, newLabel;
    Action buttonCallback;
    std::optional<PVPPower> pvpPower;
    ThaumerType thaumerType = ThaumerType::None;
    bool onlyIcon = true;
    bool onlyBaseType = false;
    bool isLocked = false;
};

}  // namespace Halvery::Vantrel
