#pragma once

#include <string>
#include <vector>

#include "engine/animation/tween.hpp"
#include "shop/screens/shop_base_screen.hpp"

namespace Halvery::Vantrel::Screens {

/// What the tile shop and the tabbed shop share: the counters with the animation of gained gems, the way back, the
/// diversion of portal spins and the arena tutorial's step.
class CatalogueScreen : public ShopBaseScreen {
protected:
    void Bind(Binder& bind) override;
    void OnAwake() override;
    void OnEnter() override { WaitAndCheckFTUE(); }
    void OnAnyGUIDeactivated() override;
    void OnBackButtonPressed() override;
    void OnUIDestroy() override;
    std::string GetContextId() const override { return "Shop"; }
    void Buy(const ShopItemPtr& item) override;
    void OnItemClick(ShopItemViewBase& itemView) override;

    /// A tap that found no details open.
    virtual void ChooseItem(ShopItemViewBase& itemView);
    virtual bool CanEnterPortal() const;
    virtual void ProgressArenaStep() = 0;

    void Begin(std::string opener, Action tutorialCallback);
    void SendClickShopEvent(const std::string& shopTab);
    void ShowArenaStep(const std::vector<Ref<Node>>& highlighted);
    static bool IsArmoryOpen();

    Ref<Node> coinsCounter, gemsCounter, orbsCounter;

private:
    void OnShopItemsChanged();
    void UpdateCurrenciesValues();
    /// No GUI that was opened after the shop is showing. What lies under it does not matter: a shop opened over the
    /// main menu would otherwise keep showing the balance from before the purchase.
    bool IsUncovered() const;
    void PlayGemSequence();
    Routine WaitAndCheckFTUE();
    void CheckNewUserFlow();

    Ref<Label> coinsText, gemsText, orbsText, gemsGainText;
    float counterDuration = 1, scaleInDuration = 0.8f, fadeOutDuration = 0.8f;
    Ease scaleInEasing = Ease::Linear, fadeOutEasing = Ease::Linear;
    Sequence gemSequence;
    int gemsPreviousAmount = 0;
    bool shouldTriggerGemSequence = false;

    std::string openedFromGui, clickOriginFromGui;
    Action arenaTutorialCallback;
    bool arenaTutorialActive = false;
    bool waitingFTUECheck = false;
};

}  // namespace Halvery::Vantrel::Screens
