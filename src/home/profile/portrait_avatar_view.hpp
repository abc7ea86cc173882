#pragma once

#include <optional>

#include "framework/base_component.hpp"
#include "home/achievements/achievement.hpp"

namespace Halvery::Zelvora {

/// An achievement's portrait in its own colours. Unless it is a simple view, it shows whether it is selected, locked
/// or new.
class PortraitAvatarView : public BaseComponent {
public:
    void PopulateWithAchievement(Achievement shown);
    /// A new portrait that is selected counts as seen.
    void Refresh();
    void SetImage(const Ref<Image>& image, bool ignoreOffsetAndScale) const;
    const std::optional<Achievement>& Shown() const { return achievement; }
    bool IsLocked() const { return isLocked; }

protected:
    void Bind(Binder& bind) override;

private:
    Ref<Image> portrait, normalBackground, normalFrameImage;
    Ref<Node> selectedFrame, selectedBackground, lockedOverlay, newLabel;
    Color selectBorderColor;
    bool isSimpleView = false;

    Vec2 portraitStartingPosition{};
    std::optional<Achievement> achievement;
    bool isLocked = false;
};

}  // namespace Halvery::Zelvora
