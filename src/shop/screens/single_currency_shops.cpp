/*
 * Runs a shop of one list, whose concrete screen picks the type and hands it to Begin. Begin
 * stores the type first, because the items, texts and balance all depend on it, then loads the
 * list and, for an armory with the arena tutorial unfinished, starts the tutorial step. After
 * that, events keep the screen current: item changes reload the list and currency changes rewrite
 * the balance. In tutorial mode a tap on an item goes to the tutorial's callback instead of
 * opening details.
 */
#include "home/tutorial/tutorial_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "shop/screens/shop_base_screen.hpp"
#include "shop/screens/shop_screen_parameters.hpp"

namespace Halvery::Vantrel::Screens {

/// One list paid in one currency: the armory in orbs, or the vault in skulls.
class SingleCurrencyShop : public ShopBaseScreen {
protected:
    using ShopType = ShopManager::ShopType;

    void Begin(ShopType shown, Action onTutorialContinue) {
        type = shown;
        tutorialCallback = std::move(onTutorialContinue);
        // Reloads rather than loads, so views from an earlier opening go back to the pool instead
        // of showing twice.
        ReloadItems();
        SetActive(titleText, hasTitle);
        if (hasTitle) SetText(titleText, GetContextId());
        UpdateCurrencies();
        if (IsArmory() && !TutorialManager::Instance().IsArenaTutorialComplete()) {
            ProgressNextStep();
        }
    }

    virtual void OnShopItemsChanged(ShopType changed) {
        if (changed == type) ReloadItems();
    }

private:
    bool IsArmory() const { return type == ShopType::PVP; }
    bool IsVault() const { return type == ShopType::Heroic; }
    // Serves both as the title that Begin shows and as the context passed with a purchase.
    std::string GetContextId() const override { return IsArmory() ? "Armory" : IsVault() ? "Vault" : ""; }
    std::string GetGameFeatureId() const override { return IsArmory() ? "armory" : IsVault() ? "vault" : ""; }

    void Bind(Binder& bind) override {
        ShopBaseScreen::Bind(bind);
        bind("title", titleText);
        bind("list", currentList);
        bind("balance/icon", currencyIcon);
        bind("balance/value", currencyAmountText);
    }

    void OnAwake() override {
        CurrenciesManager::Instance().OnPVPCurrencyChange.Subscribe(this, &SingleCurrencyShop::UpdateCurrencies);
        CurrenciesManager::Instance().OnHeroicCurrencyChange.Subscribe(this, &SingleCurrencyShop::UpdateCurrencies);
        ShopManager::Instance().ShopItemsChanged.Subscribe(this, &SingleCurrencyShop::OnShopItemsChanged);
    }

    void OnUIDestroy() override {
        // Comes before the views are returned, so that no later item change refills a list being
        // torn down.
        ShopManager::Instance().ShopItemsChanged.Unsubscribe(this);
        ShopBaseScreen::OnUIDestroy();
    }

    void LoadItems() override {
        // Normal, the default type, leaves the list empty.
        if (!IsArmory() && !IsVault()) return;
        const ShopManager& shop = ShopManager::Instance();
        for (const ShopItemPtr& item : IsArmory() ? shop.OrderedPVPItems() : shop.OrderedHeroicItems()) {
            AddInlineItemView(PoolType::ShopItemViewWithRequirement, *currentList, item, GetGameFeatureId());
        }
    }

    // Runs when either currency changes, yet shows only the balance of this shop's type.
    void UpdateCurrencies() {
        const CurrenciesManager& currencies = CurrenciesManager::Instance();
        currencyIcon->SetSprite(IsArmory() ? "Currency/Orbs" : "Currency/Skulls");
        SetText(currencyAmountText,
                std::to_string(IsArmory() ? currencies.PVPCurrencyBalance() : currencies.HeroicCurrencyBalance()));
    }

    void OnItemClick(ShopItemViewBase& itemView) override {
        if (tutorialMode) {
            if (tutorialCallback) tutorialCallback();
            return;
        }
        ShopBaseScreen::OnItemClick(itemView);
    }

    Routine ProgressNextStep() {
        TutorialManager& tutorials = TutorialManager::Instance();
        // Due only at WeeklyRewards_3. Showing the step moves the tutorial to Armory_4, so an
        // armory opened again at that point, with the tutorial still incomplete, takes this branch
        // and ends it.
        if (!IsArmoryTutorialStepDue()) {
            Log::Warning("Reaching Tutorial in Armory but the step number ({}) is wrong. Finishing tutorial.",
                         tutorials.ArenaTutorialCurrentStep());
            tutorials.SetArenaTutorialCurrentStep(ArenaTutorialStep::DONE);
            co_return;
        }
        // Set before the wait, so that a tap during that frame already counts as the tutorial's.
        tutorialMode = true;
        if (freesItsList) {
            co_await NextFrame();
            FreeFromLayout(currentList->Content());
        }
        // Gathered after the wait, as a reload in between would have replaced the views. An empty
        // shop shows the step with nothing highlighted.
        std::vector<Ref<Node>> highlighted;
        if (!shopViewsList.empty()) highlighted.emplace_back(shopViewsList.front()->GetNode());
        // The armory's words in the arena's lesson; the line after them asks for a name that no screen here takes.
        ShowArmoryTutorialStep("ArenaTutorial_4", highlighted, false, tutorialCallback);
    }

protected:
    /// The armory screen's step waits for its list to be laid out and then stops the row from placing the views.
    bool freesItsList = false;
    /// The generic shop names what it sells; the armory screen has no title.
    bool hasTitle = true;

private:
    Ref<Label> titleText, currencyAmountText;
    Ref<Image> currencyIcon;
    ShopType type = ShopType::Normal;
    Action tutorialCallback;
};

class ShopGenericScreen : public SingleCurrencyShop {
    void OnTamberUIInit() override {
        auto parameters = GetParameters<ShopGenericScreenParameters>();
        if (!parameters) parameters = std::make_shared<ShopGenericScreenParameters>();
        Begin(parameters->Type, parameters->PVPTutorialCallback);
    }
};

class ArenaArmoryScreen : public SingleCurrencyShop {
    void OnTamberUIInit() override {
        const auto parameters = GetParameters<ArenaArmoryScreenParameters>();
        // Both flags must be set before Begin, which reads hasTitle and starts the step that reads
        // freesItsList.
        freesItsList = true;
        hasTitle = false;
        Begin(ShopType::PVP, parameters ? parameters->TutorialCallback : Action());
    }

    // Ignores the type, so a change to any shop's items reloads the armory.
    void OnShopItemsChanged(ShopType) override { ReloadItems(); }
};

REGISTER_COMPONENT(ShopGenericScreen);
REGISTER_COMPONENT(ArenaArmoryScreen);

}  // namespace Halvery::Vantrel::Screens
