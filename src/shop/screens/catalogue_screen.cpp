/*
 * Runs what the shop screens have in common: currency counters, item taps, the way back and the
 * check for a tutorial step on entering. Begin sets the gem baseline and the opener, and has to
 * run before the counters can tell a gain from the opening balance. A higher gem balance is held
 * back by UpdateCurrenciesValues until OnAnyGUIDeactivated finds the shop uncovered, and then
 * PlayGemSequence counts up to it. Taps pass from OnItemClick through ChooseItem to Buy, unless
 * the tutorial step is active and takes them.
 */
#include "shop/screens/catalogue_screen.hpp"

#include "app/analytics/analytics_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "events/portal_manager.hpp"
#include "events/screens/portal_screen_parameters.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel::Screens {

void CatalogueScreen::Bind(Binder& bind) {
    ShopBaseScreen::Bind(bind);
    bind("coins", coinsCounter);
    bind("gems", gemsCounter);
    bind("orbs", orbsCounter);
    bind("coins/value", coinsText);
    bind("gems/value", gemsText);
    bind("orbs/value", orbsText);
    bind("gemsGain", gemsGainText);
    bind.Attribute("counterDuration", counterDuration);
    bind.Attribute("scaleInDuration", scaleInDuration);
    bind.Attribute("fadeOutDuration", fadeOutDuration);
    bind.Attribute("scaleInEasing", scaleInEasing);
    bind.Attribute("fadeOutEasing", fadeOutEasing);
}

void CatalogueScreen::OnAwake() {
    CurrenciesManager& currencies = CurrenciesManager::Instance();
    // One handler serves the three events, since it rewrites the whole set of counters whichever
    // currency changed.
    for (auto* event : {&currencies.OnCoinsChange, &currencies.OnGemsChange, &currencies.OnPVPCurrencyChange}) {
        event->Subscribe(this, &CatalogueScreen::UpdateCurrenciesValues);
    }
    ShopManager::Instance().ShopItemsChanged.Subscribe(this, &CatalogueScreen::OnShopItemsChanged);
}

void CatalogueScreen::Begin(std::string opener, Action tutorialCallback) {
    // The opener is kept twice: openedFromGui stays for the back button, while clickOriginFromGui
    // is used up by the first click event.
    openedFromGui = clickOriginFromGui = std::move(opener);
    arenaTutorialCallback = std::move(tutorialCallback);
    // The baseline must be set before the counters are updated. With 500 gems and a baseline still
    // at 0, opening the shop would count as a gain of 500.
    gemsPreviousAmount = CurrenciesManager::Instance().PremiumBalance();
    UpdateCurrenciesValues();
    SetActive(gemsGainText, false);
    // Not only a load: an open shop may be initialised again.
    ReloadItems();
}

void CatalogueScreen::OnUIDestroy() {
    ShopManager::Instance().ShopItemsChanged.Unsubscribe(this);
    // The running sequence writes to this screen's labels through a captured pointer, so it must
    // end before the screen does.
    gemSequence.Kill();
    ShopBaseScreen::OnUIDestroy();
}

void CatalogueScreen::OnShopItemsChanged() {
    // Reloading during the tutorial step could replace the nodes that ShowArenaStep was given to
    // highlight.
    if (!arenaTutorialActive) ReloadItems();
}

void CatalogueScreen::OnBackButtonPressed() {
    // The frame before the tutorial check is blocked too, so the player cannot leave just as the
    // step is about to start.
    if (arenaTutorialActive || waitingFTUECheck) return;
    if (openedFromGui == "MainMenuScreen") Analytics().SendCustomEvent("ClickMainMenu");
    // If nothing else is open, deactivating the shop would leave the player without a screen, so
    // the main menu is opened instead. An achievement popup does not count as something to return
    // to.
    if (UI().IsTheOnlyGUIActive(GetGUIName(), {"AchievementCompletePopup"})) {
        UI().ActivateGUI("MainMenuScreen", FlowModeEnter::CLOSE_OTHERS);
    } else {
        Deactivate();
    }
}

void CatalogueScreen::SendClickShopEvent(const std::string& shopTab) {
    // The exchange empties the origin, so only the first event names the opener. Opened from
    // "MainMenuScreen", the first tab click reports that name and later ones report the shop
    // itself.
    const std::string origin = std::exchange(clickOriginFromGui, {});
    Analytics().SendCustomEvent("ClickShop",
                                {{"shopTab", shopTab}, {"clickOrigin", origin.empty() ? GetGUIName() : origin}});
}

void CatalogueScreen::OnItemClick(ShopItemViewBase& itemView) {
    // The callback can be called unchecked because CheckNewUserFlow starts the step only when
    // there is one. The tutorial comes first, and a tap while details are open only closes them,
    // without choosing the tapped item.
    if (arenaTutorialActive) return arenaTutorialCallback();
    if (selectedItem) return HideSelectedItemDetails();
    ChooseItem(itemView);
}

void CatalogueScreen::ChooseItem(ShopItemViewBase& itemView) {
    const ShopItemPtr item = itemView.ItemData();
    if (item->SkipPrePurchaseDetails) return Buy(item);
    SelectItem(itemView);
}

bool CatalogueScreen::CanEnterPortal() const {
    return PortalManager::Instance().HasUnlockedEvents();
}

void CatalogueScreen::Buy(const ShopItemPtr& item) {
    // A portal spin is not bought here. The player is sent to the portal's spinner or, while no
    // event is unlocked, to the worlds screen.
    if (!item->IsLTESpin) return ShopBaseScreen::Buy(item);
    if (!CanEnterPortal()) {
        Deactivate();
        return UI().ActivateGUI("PelkAdventureWorldsScreen", FlowModeEnter::DISABLE_OTHERS);
    }
    PortalScreenParameters portal;
    portal.GoToSpinner = true;
    // The shop deactivates in the callback rather than before the call, so it stays open until the
    // portal's activation reports back.
    UI().ActivateGUIWithInternet(PortalScreenParameters::GUIName, false, std::move(portal),
                                 FlowModeEnter::DISABLE_OTHERS, true, WhileAlive([this] { Deactivate(); }));
}

void CatalogueScreen::UpdateCurrenciesValues() {
    const CurrenciesManager& currencies = CurrenciesManager::Instance();
    SetText(coinsText, std::to_string(currencies.CurrencyBalance()));
    SetText(orbsText, std::to_string(currencies.PVPCurrencyBalance()));
    const int gems = currencies.PremiumBalance();
    // A gain still waiting for the popups to close stays pending when the balance falls back meanwhile.
    if (gems > gemsPreviousAmount) {
        // With a baseline of 100 and a balance of 150 the gain reads "+50" while the counter still
        // shows 100. The baseline is left alone, so a further 20 gems before the animation make it
        // "+70".
        shouldTriggerGemSequence = true;
        SetText(gemsGainText, fmt::format("+{}", gems - gemsPreviousAmount));
    } else {
        gemsPreviousAmount = gems;
        SetText(gemsText, std::to_string(gems));
    }
}

bool CatalogueScreen::IsUncovered() const {
    const UIRoot* newest = nullptr;
    // The last active entry wins, so this relies on the active GUIs being listed in the order in
    // which they were opened. Entries that are null or no longer active are skipped.
    for (const auto& [name, gui] : UI().GetActiveGUIs()) {
        if (gui && gui->IsActive()) newest = gui.Get();
    }
    return newest == &Root();
}

void CatalogueScreen::OnAnyGUIDeactivated() {
    if (!shouldTriggerGemSequence || !IsUncovered()) return;
    // The flag is cleared only once the shop is uncovered. Closing the upper of two popups
    // therefore leaves the gain pending for the next call.
    shouldTriggerGemSequence = false;
    PlayGemSequence();
}

void CatalogueScreen::PlayGemSequence() {
    const int target = CurrenciesManager::Instance().PremiumBalance();
    const auto count = [this, from = gemsPreviousAmount, target](float progress) {
        // The baseline moves along with the counter: from 100 to 150 it is 125 at half progress
        // and 150 at the end, where the gain is used up. The start value is captured by copy,
        // because gemsPreviousAmount changes at each step.
        gemsPreviousAmount = from + static_cast<int>((target - from) * static_cast<double>(progress));
        SetText(gemsText, std::to_string(gemsPreviousAmount));
    };
    // An earlier animation has to stop first, or two sequences would write to the same labels.
    gemSequence.Kill();
    SetActive(gemsGainText, true);
    gemsGainText->SetAlpha(1);
    gemsGainText->GetNode().SetLocalScale(0.0f);
    gemSequence =
        Sequence(*this)
            .Append(Tweens::Scale(gemsGainText->GetNode(), 1.0f, Seconds(scaleInDuration)).SetEase(scaleInEasing))
            .Append(Tweens::Value(*this, 0, 1, Seconds(counterDuration), count).SetEase(Ease::Linear))
            .Append(Tweens::Fade(*gemsGainText, 0, Seconds(fadeOutDuration)).SetEase(fadeOutEasing))
            .AppendCallback([this] { SetActive(gemsGainText, false); });
}

bool CatalogueScreen::IsArmoryOpen() {
    return CurrentPlayer().ArenaRequirementsMet &&
           (TutorialManager::Instance().IsArenaTutorialComplete() || IsArmoryTutorialStepDue());
}

Routine CatalogueScreen::WaitAndCheckFTUE() {
    waitingFTUECheck = true;
    co_await NextFrame();
    CheckNewUserFlow();
}

void CatalogueScreen::CheckNewUserFlow() {
    waitingFTUECheck = false;
    // Only the opener's callback leads out of the step.
    if (IsArmoryTutorialStepDue() && arenaTutorialCallback) {
        arenaTutorialActive = true;
        ProgressArenaStep();
    } else if (GameSettings().FastStarterPackEnabled) {
        ShopManager::Instance().TriggerStarterPack(true);
    }
}

void CatalogueScreen::ShowArenaStep(const std::vector<Ref<Node>>& highlighted) {
    ShowArmoryTutorialStep("ArenaTutorial_4", highlighted, true, arenaTutorialCallback);
}

}  // namespace Halvery::Vantrel::Screens
