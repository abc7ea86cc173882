#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_view.hpp"
#include "framework/pools/pool_type.hpp"
#include "framework/screens/screen.hpp"
#include "home/data/ftue_step_data.hpp"
#include "shop/views/shop_item_views.hpp"

namespace Halvery::Vantrel::Screens {

/// The purchase path that all shops share, and the item whose details are open.
class ShopBaseScreen : public Screen {
protected:
    void OnTamberUIInit() override { LoadItems(); }
    void OnUIDestroy() override;

    virtual void LoadItems() = 0;
    virtual void ReturnItems();
    /// Both are read when the player confirms a purchase.
    virtual std::string GetContextId() const = 0;
    virtual std::string GetGameFeatureId() const = 0;
    virtual void Buy(const ShopItemPtr& item);
    virtual Task<> FinishBuy();
    virtual void OnItemClick(ShopItemViewBase& itemView);

    void ReloadItems();
    void SelectItem(ShopItemViewBase& itemView);
    void HideSelectedItemDetails();
    /// Brings a node of the list to `offset` from the middle of the view, as far as the list reaches.
    void SnapTo(const Node& target, float offset);
    static void ShowCardPool(const ShopItemPtr& item);

    ShopItemViewBase::ClickCallback ItemClickHandler();
    ShopItemCallback BuyHandler();
    void AddInlineItemView(PoolType pool, ScrollView& list, const ShopItemPtr& item, const std::string& gameFeature);

    static bool IsArmoryTutorialStepDue();
    /// Shows the arena tutorial's step about the armory, low on the screen, and moves the tutorial on. With
    /// `pointAtFirst` the bubble is slim and an arrow beside its end points up at the first view; the slim bubble would
    /// lie over the lower part of the tall views, so they rise clear of it for the step.
    void ShowArmoryTutorialStep(std::string dialogueId, const std::vector<Ref<Node>>& highlighted, bool pointAtFirst,
                                Action onContinue);
    /// Lets the step move the views of a list: its row stops placing them, but for views that a reload brings, which
    /// it places once.
    void FreeFromLayout(Node& content);

    /// The list in use.
    Ref<ScrollView> currentList;
    std::vector<Ref<ShopItemViewBase>> shopViewsList;
    Ref<ShopItemViewBase> selectedItem;
    bool tutorialMode = false;

private:
    ShopItemPtr buyingItem;
    Ref<HorizontalLayout> freedRow;
};

}  // namespace Halvery::Vantrel::Screens
