#pragma once

#include <optional>

#include "battle/rules/combatant_data.hpp"
#include "framework/base_component.hpp"
#include "home/achievements/achievement.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel {

/// A portrait in a round frame: an achievement's or a combatant's.
class AvatarSlot : public BaseComponent {
public:
    void PopulateWithAchievement(const std::string& achievementName, PlayerPtr playerData);
    void PopulateWithAchievement(Achievement shown, PlayerPtr playerData);
    void PopulateWithCombatant(const CombatantData& combatant);
    virtual void Refresh();
    bool IsSelected() const;
    /// True for whatever is not an earned achievement.
    bool IsLocked() const { return isLocked; }
    void SetImage(const Ref<Image>& image, bool ignoreOffsetAndScale) const;
    /// Draws it above an overlay.
    void SetHighlight(bool value);

protected:
    void Bind(Binder& bind) override;

private:
    Ref<Image> portrait;
    Ref<Node> lockedOverlay, selectedHighlight, newUnlockHighlight;
    bool ignoreSelectedAndNewUnlock = false;
    bool alwaysShowSelectedBorder = false;
    bool ignoreLockedState = false;

    Vec3 portraitStartingLocalPosition{};
    std::optional<Achievement> achievement;
    std::optional<CombatantData> combatantData;
    PlayerPtr player;
    bool isLocked = false;
};

}  // namespace Halvery::Vantrel
