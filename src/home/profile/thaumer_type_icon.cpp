#include "home/profile/thaumer_type_icon.hpp"

#include "app/asset_utility.hpp"
#include "engine/ui/image.hpp"
#include "player/model/player.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(ThaumerTypeIcon);

void ThaumerTypeIcon::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("image", image);
    bind.Attribute("onlyBaseType", onlyBaseType);
}

void ThaumerTypeIcon::SetAlchemyType(const Player& player) {
    SetTypeOrPower(player.ThaumerType, player.PVPPowerName);
}

void ThaumerTypeIcon::SetAlchemyType(const CombatantData& combatantData) {
    SetTypeOrPower(combatantData.ThaumerType, combatantData.PVPPower);
}

void ThaumerTypeIcon::SetTypeOrPower(ThaumerType type, const std::string& powerName) {
    if (powerName.empty()) return SetAlchemyType(type);
    SetAlchemyType(PVPPower(powerName));
}

void ThaumerTypeIcon::SetAlchemyType(ThaumerType type) {
    thaumerType = type;
    pvpPower.reset();
    Initialize();
}

void ThaumerTypeIcon::SetAlchemyType(const PVPPower& power) {
    thaumerType = power.ThaumerType;
    pvpPower = power;
    Initialize();
}

void ThaumerTypeIcon::Initialize() {
    if (thaumerType == ThaumerType::None) {
        return Log::Warning(
            "Attempted to Initialize ThaumerTypeIcon with ThaumerType of 0, this is expected with freshly created "
            "accounts but is otherwise indicative of an issue.");
    }
    image->SetSprite(pvpPower && !onlyBaseType
                         ? AssetUtility::LoadSpriteFromAtlas("ShopItems", pvpPower->PowerName + "Social")
                         : AssetUtility::LoadIconSpriteForThaumerType(thaumerType));
}

}  // namespace Halvery::Vantrel
