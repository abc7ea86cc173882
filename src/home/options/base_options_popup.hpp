#pragma once

#include <array>

#include "engine/ui/toggle.hpp"
#include "framework/screens/screen.hpp"

namespace Halvery::Vantrel {

/// A popup that holds the "BattleSpeedSwitches".
class BaseOptionsPopup : public Screen {
protected:
    void Bind(Binder& bind) override;
    bool SendPopupEvents() const override { return true; }
    void OnTamberUIInit() override;

private:
    Ref<Label> lockedMessageText;
    /// By `BattleSpeeds`.
    std::array<Ref<Toggle>, 3> speedToggles;
};

}  // namespace Halvery::Vantrel
