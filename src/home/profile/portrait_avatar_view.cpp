/*
 * Draws an achievement's portrait and colours, and marks it as selected, locked or new for the
 * current player. `Refresh` also writes: showing a new portrait that is selected removes its new
 * flag from the player. A simple view leaves these marks off and the flag alone.
 */
#include "home/profile/portrait_avatar_view.hpp"

#include "app/asset_utility.hpp"
#include "framework/utility/utility.hpp"
#include "home/profile/new_achievements.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Zelvora {

REGISTER_COMPONENT(PortraitAvatarView);

void PortraitAvatarView::Bind(Binder& bind) {
    bind("portrait", portrait);
    bind("normal", normalBackground);
    bind("frame", normalFrameImage);
    bind("selectedFrame", selectedFrame);
    bind("selected", selectedBackground);
    bind("locked", lockedOverlay);
    bind("new", newLabel);
    bind.Attribute("selectBorderColor", selectBorderColor);
    bind.Attribute("isSimpleView", isSimpleView);
    if (portrait) portraitStartingPosition = portrait->GetNode().AnchoredPosition();
}

void PortraitAvatarView::PopulateWithAchievement(Achievement shown) {
    achievement = std::move(shown);
    Refresh();
}

void PortraitAvatarView::Refresh() {
    // Starts from the bound position, so a shift left by the earlier portrait does not carry over.
    portrait->GetNode().SetAnchoredPosition(portraitStartingPosition);
    SetImage(portrait, false);
    if (!achievement) return;

    Player& player = CurrentPlayer();
    const std::string& key = achievement->Key();
    const bool selected = !isSimpleView && key == player.SelectedPortrait;
    isLocked = !isSimpleView && !player.HasEarnAchievement(key);
    // Has to run before the new label is set below: for a selected new portrait the flag is gone
    // by then, and the label stays hidden.
    if (selected && IsAchievementNew(player, key)) player.RemoveNewAchievement(key);

    SetColor(normalBackground, Utility::GetColorFromStr(achievement->BackgroundColor()));
    SetColor(normalFrameImage, selected ? selectBorderColor : Utility::GetColorFromStr(achievement->FrameColor()));
    SetActive(normalBackground, !selected);
    SetActive(selectedFrame, selected);
    SetActive(selectedBackground, selected);
    SetActive(newLabel, !isSimpleView && IsAchievementNew(player, key));
    SetActive(lockedOverlay, isLocked);
}

// Works on a given image, so another one can show the same portrait; with no achievement the
// sprite is cleared.
void PortraitAvatarView::SetImage(const Ref<Image>& image, bool ignoreOffsetAndScale) const {
    if (!achievement) return SetSprite(image, {});
    AssetUtility::SetPortraitImage(image, achievement->Info(), ignoreOffsetAndScale);
}

}  // namespace Halvery::Zelvora
