#pragma once

#include <string>

#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "framework/base_component.hpp"

namespace Engine {

class Animator;

}  // namespace Engine

namespace Halvery::Vantrel {

/// Shows the adventure energy, recharges it while on show, and offers a refill when tapped.
class EnergyCounterView : public BaseComponent {
public:
    /// Names the screen's energy context to the purchase.
    void Initialize(std::string source) { purchaseEnergySource = std::move(source); }
    /// Spending and buying energy raise no event, so whoever does either calls this or `PlayRechargeAnimation`.
    void RefreshText();
    void PlayRechargeAnimation(Action animationFinishedCallback = {});

private:
    void Bind(Binder& bind) override;
    void OnEnable() override;
    void OnDisable() override { StopAllRoutines(); }

    Routine Recharge();
    Routine RefreshTextLater();
    Routine CallAfterAnimation(Action callback);
    void OnEnergyButtonClicked();

    Ref<Label> energyText;
    Ref<Animator> animator;
    std::string rechargeAnimation = "EnergyPoofAnimation";
    Seconds rechargeRefreshTextDelay{0.5};
    std::string purchaseEnergySource;
};

}  // namespace Halvery::Vantrel
