/*
 * Draws a portrait slot for an achievement or a combatant, with its locked, selected and new
 * marks. The populate methods keep one source and clear the other, then `Refresh` derives the
 * image and marks from what is kept, so it can be called again after the player's data changes.
 */
#include "home/profile/avatar_slot.hpp"

#include "app/asset_utility.hpp"
#include "engine/ui/canvas.hpp"
#include "home/profile/new_achievements.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(AvatarSlot);

void AvatarSlot::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("portrait", portrait);
    bind.Optional("locked", lockedOverlay);
    bind.Optional("selected", selectedHighlight);
    bind.Optional("new", newUnlockHighlight);
    bind.Attribute("ignoreSelectedAndNewUnlock", ignoreSelectedAndNewUnlock);
    bind.Attribute("alwaysShowSelectedBorder", alwaysShowSelectedBorder);
    bind.Attribute("ignoreLockedState", ignoreLockedState);
    // Kept so that `Refresh` can undo a shift left by the portrait shown before.
    if (portrait) portraitStartingLocalPosition = portrait->GetNode().LocalPosition();
}

void AvatarSlot::PopulateWithAchievement(const std::string& achievementName, PlayerPtr playerData) {
    PopulateWithAchievement(Achievement(achievementName), std::move(playerData));
}

void AvatarSlot::PopulateWithAchievement(Achievement shown, PlayerPtr playerData) {
    player = std::move(playerData);
    achievement = std::move(shown);
    combatantData.reset();
    Refresh();
}

// With no achievement the slot counts as locked and not selected, so the locked overlay shows
// unless `ignoreLockedState` is set.
void AvatarSlot::PopulateWithCombatant(const CombatantData& combatant) {
    achievement.reset();
    combatantData = combatant;
    Refresh();
}

bool AvatarSlot::IsSelected() const {
    return achievement && player && achievement->Key() == player->SelectedPortrait;
}

void AvatarSlot::Refresh() {
    portrait->GetNode().SetLocalPosition(portraitStartingLocalPosition);
    SetImage(portrait, false);
    isLocked = !achievement || !player || !player->HasEarnAchievement(achievement->Key());
    // `alwaysShowSelectedBorder` wins over `ignoreSelectedAndNewUnlock`.
    SetActive(selectedHighlight, alwaysShowSelectedBorder || (!ignoreSelectedAndNewUnlock && IsSelected()));
    // `!isLocked` has to come first: it proves that both the player and the achievement exist
    // before they are dereferenced.
    SetActive(newUnlockHighlight,
              !isLocked && !ignoreSelectedAndNewUnlock && IsAchievementNew(*player, achievement->Key()));
    SetActive(lockedOverlay, isLocked && !ignoreLockedState);
}

void AvatarSlot::SetImage(const Ref<Image>& image, bool ignoreOffsetAndScale) const {
    if (achievement) {
        AssetUtility::SetPortraitImage(image, achievement->Info(), ignoreOffsetAndScale);
    } else if (combatantData) {
        AssetUtility::SetPortraitImage(image, *combatantData, ignoreOffsetAndScale);
    } else {
        SetSprite(image, {});
    }
}

// Needs a `Canvas` on the same component; without one it only logs a warning.
void AvatarSlot::SetHighlight(bool value) {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return Log::Warning("Trying to highlight an AvatarSlot with no canvas!");
    canvas->SetOverrideSorting(value);
}

}  // namespace Halvery::Vantrel
