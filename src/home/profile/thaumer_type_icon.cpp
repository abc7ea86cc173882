/*
 * Shows a type or a PVP power as an icon, with its selected, locked and new marks for the current
 * player. The `SetAlchemyType` overloads lead to one that stores the type and power and calls
 * `Initialize`, which picks the sprite and then calls `Refresh` for the marks. `Refresh` can also
 * be given the name of a power to treat as selected.
 */
#include "home/profile/thaumer_type_icon.hpp"

#include "app/asset_utility.hpp"
#include "app/audio/sound_id.hpp"
#include "engine/ui/image.hpp"
#include "framework/utility/utility.hpp"
#include "home/profile/new_achievements.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(ThaumerTypeIcon);

void ThaumerTypeIcon::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("symbol", image);
    bind.Attribute("onlyBaseType", onlyBaseType);
    bind.Attribute("onlyIcon", onlyIcon);
    // The remaining parts are left unbound here, which is why `Refresh` returns at once for such
    // an icon.
    if (onlyIcon) return;
    bind("normal", normalBackground);
    bind("selected", selectedLook);
    bind("locked", lockedOverlay);
    bind("new", newLabel);
}

void ThaumerTypeIcon::Awake() {
    Button* button = GetComponent<Button>();
    if (!button) return;
    button->OnClick.Subscribe(this, [this] {
        // The lock is read at the click, and a locked icon still runs the callback.
        PlaySound(isLocked ? SoundId::Error : SoundId::ButtonClick);
        if (buttonCallback) buttonCallback();
    });
}

void ThaumerTypeIcon::SetAlchemyType(const Player& player) {
    SetTypeOrPower(player.ThaumerType, player.PVPPowerName);
}

void ThaumerTypeIcon::SetAlchemyType(const CombatantData& combatantData) {
    SetTypeOrPower(combatantData.ThaumerType, combatantData.PVPPower);
}

// A power takes precedence, and the type then comes from the power itself; `type` is used only if
// the name is empty.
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
    // Returns before the sprite and marks change, so they stay as they were.
    if (thaumerType == ThaumerType::None) {
        return Log::Warning(
            "Attempted to Initialize ThaumerTypeIcon with ThaumerType of 0, this is expected with freshly created "
            "accounts but is otherwise indicative of an issue.");
    }
    // A power named "Frost" loads "FrostSocial"; with `onlyBaseType` its type's icon is loaded
    // instead.
    image->SetSprite(pvpPower && !onlyBaseType
                         ? AssetUtility::LoadSpriteFromAtlas("ShopItems", pvpPower->PowerName + "Social")
                         : AssetUtility::LoadIconSpriteForThaumerType(thaumerType));
    Refresh();
}

void ThaumerTypeIcon::Refresh(std::string selectedPVPPowerName) {
    if (onlyIcon) return;
    const Player& player = CurrentPlayer();
    if (selectedPVPPowerName.empty()) selectedPVPPowerName = player.PVPPowerName;

    const bool isPower = pvpPower && !onlyBaseType;
    // A type is selected only while no power is: if the player's power is "Frost", the "Frost"
    // icon is selected and the icon of the player's type is not.
    const bool selected = isPower ? pvpPower->PowerName == selectedPVPPowerName
                                  : thaumerType == player.ThaumerType && selectedPVPPowerName.empty();
    isLocked = isPower && !player.HasUnlockedPVPPower(pvpPower->PowerName);

    SetColor(normalBackground, Utility::GetColorFromStr(AssetUtility::GetPowerColorHex(thaumerType)));
    SetActive(normalBackground, !selected);
    SetActive(selectedLook, selected);
    SetActive(lockedOverlay, isLocked);
    SetActive(newLabel, isPower && !isLocked && IsAchievementNew(player, pvpPower->AchievementName));
}

}  // namespace Halvery::Vantrel
