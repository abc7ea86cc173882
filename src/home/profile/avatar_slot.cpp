#include "home/profile/avatar_slot.hpp"

#include "app/asset_utility.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(AvatarSlot);

void AvatarSlot::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("portrait", portrait);
    if (portrait) portraitStartingLocalPosition = portrait->GetNode().LocalPosition();
}

void AvatarSlot::PopulateWithCombatant(const CombatantData& combatant) {
    combatantData = combatant;
    Refresh();
}

void AvatarSlot::Refresh() {
    portrait->GetNode().SetLocalPosition(portraitStartingLocalPosition);
    if (combatantData) AssetUtility::SetPortraitImage(portrait, *combatantData);
}

void AvatarSlot::SetHighlight(bool value) {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return Log::Warning("Trying to highlight an AvatarSlot with no canvas!");
    canvas->SetOverrideSorting(value);
}

}  // namespace Halvery::Vantrel
