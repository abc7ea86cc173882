#include "shop/screens/shop_base_screen.hpp"

#include "framework/pools/pool_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"
#include "shop/screens/card_pool_popup_parameters.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel::Screens {

void ShopBaseScreen::OnUIDestroy() {
    HideSelectedItemDetails();
    ReturnItems();
}

void ShopBaseScreen::ReturnItems() {
    ReturnToPool(shopViewsList);
}

void ShopBaseScreen::ReloadItems() {
    HideSelectedItemDetails();
    ReturnItems();
    LoadItems();
    if (freedRow) {
        freedRow->SetEnabled(true);
        Layout::Flush();
        freedRow->SetEnabled(false);
    }
}

void ShopBaseScreen::Buy(const ShopItemPtr& item) {
    buyingItem = item;
    ShopManager::Instance().ShowPrePurchaseConfirmation(item, WhileAlive([this] { FinishBuy(); }));
}

Task<> ShopBaseScreen::FinishBuy() {
    // A confirmation may come after an earlier purchase has let go of its item.
    if (!buyingItem) co_return;
    // Confirmed, the details close: from the purchase's result the player comes back to the shop itself, and the next
    // tap belongs to it.
    HideSelectedItemDetails();
    co_await ShopManager::Instance().PurchaseItem(buyingItem, GetContextId(), tutorialMode, true, "paid",
                                                  GetGameFeatureId());
    buyingItem = nullptr;
}

void ShopBaseScreen::OnItemClick(ShopItemViewBase& itemView) {
    if (selectedItem) return HideSelectedItemDetails();
    SelectItem(itemView);
}

void ShopBaseScreen::SelectItem(ShopItemViewBase& itemView) {
    selectedItem = itemView;
    itemView.ToggleDetails(true);
    SnapTo(itemView.GetNode(), 0);
}

void ShopBaseScreen::HideSelectedItemDetails() {
    if (const auto view = std::exchange(selectedItem, {})) view->ToggleDetails(false);
}

void ShopBaseScreen::SnapTo(const Node& target, float offset) {
    Layout::Flush();
    const float viewWidth = currentList->Viewport().Width();
    const float range = currentList->Content().Width() - viewWidth;
    if (range <= 0) return;
    const float fromStart = target.LocalPosition().x - currentList->Content().LocalRect().X;
    currentList->StopMovement();
    currentList->SetHorizontalNormalizedPosition(Clamp01((fromStart - viewWidth / 2 - offset) / range));
}

void ShopBaseScreen::ShowCardPool(const ShopItemPtr& item) {
    CardPoolPopupParameters parameters;
    parameters.ItemData = item;
    UI().ActivateGUI("CardPoolPopup", std::move(parameters));
}

ShopItemViewBase::ClickCallback ShopBaseScreen::ItemClickHandler() {
    return WhileAlive([this](ShopItemViewBase& view) { OnItemClick(view); });
}

ShopItemCallback ShopBaseScreen::BuyHandler() {
    return WhileAlive([this](const ShopItemPtr& item) { Buy(item); });
}

void ShopBaseScreen::AddInlineItemView(PoolType pool, ScrollView& list, const ShopItemPtr& item,
                                       const std::string& gameFeature) {
    const auto view = TakeFromPool<ShopItemView>(pool, &list.Content());
    view->Populate(item, ItemClickHandler(), BuyHandler(), &ShowCardPool, gameFeature);
    shopViewsList.emplace_back(view);
}

bool ShopBaseScreen::IsArmoryTutorialStepDue() {
    return TutorialManager::Instance().ArenaTutorialCurrentStep() == ArenaTutorialStep::WeeklyRewards_3;
}

void ShopBaseScreen::FreeFromLayout(Node& content) {
    Layout::Flush();
    freedRow = content.GetComponent<HorizontalLayout>();
    if (freedRow) freedRow->SetEnabled(false);
}

void ShopBaseScreen::ShowArmoryTutorialStep(std::string dialogueId, const std::vector<Ref<Node>>& highlighted,
                                            bool pointAtFirst, Action onContinue) {
    // Where the overlay's slim bubble reaches, from the middle of the screen: it makes way for what the step lifts
    // down to the screen's edge margin, so the views rise only where even that leaves them covered, and no further:
    // risen higher they would hide the balance that the step talks about.
    constexpr float SlimBubbleLowestTop = -282, SlimBubbleLeft = -399, BubbleClearance = 12;
    constexpr float Clearance = 8, ArrowHalfWidth = 42;
    Layout::Flush();
    const auto onScreen = [this](float x, float y) { return GetNode().ToWorld(Vec3(x, y, 0)); };
    float lowest = std::numeric_limits<float>::max();
    for (const Ref<Node>& view : highlighted) {
        if (view) lowest = std::min(lowest, view->WorldRect().Y);
    }
    const float rise = pointAtFirst && !highlighted.empty()
                           ? std::max(0.0f, onScreen(0, SlimBubbleLowestTop).y + BubbleClearance + Clearance - lowest)
                           : 0;

    TutorialMessage step;
    step.DialogueID = std::move(dialogueId);
    step.HorizontalPosition = HorizontalPosition::Right;
    step.CharacterVerticalPosition = CharacterVerticalPosition::Up;
    step.DialogueVerticalPosition = DialogueVerticalPosition::Low;
    step.DialogueType = pointAtFirst ? TutorialDialogueType::Slim : TutorialDialogueType::Normal;
    // The views go back down into their lists as the step ends.
    step.ContinueCallback = [highlighted, risen = rise, onContinue = std::move(onContinue)]() mutable {
        const float down = std::exchange(risen, 0.0f);
        for (const Ref<Node>& view : highlighted) {
            if (view) view->SetWorldPosition(view->WorldPosition() - Vec3(0, down, 0));
        }
        if (onContinue) onContinue();
    };
    if (pointAtFirst && !highlighted.empty() && highlighted.front()) {
        // Up at the first view, from beside the end of the bubble.
        const Rect first = highlighted.front()->WorldRect();
        const float besideBubble = onScreen(SlimBubbleLeft, 0).x - Clearance - ArrowHalfWidth;
        step.ArrowOrientation = ArrowOrientation::Up;
        step.ArrowPosition =
            Vec3(std::max(std::min(first.Center().x, besideBubble), first.X + ArrowHalfWidth), first.Y + rise, 0);
    }
    step.HighlightObjectsList = highlighted;
    for (const Ref<Node>& view : highlighted) {
        if (view) view->SetWorldPosition(view->WorldPosition() + Vec3(0, rise, 0));
    }
    TutorialScreen::Show(std::move(step));
    TutorialManager::Instance().SetArenaTutorialCurrentStep(ArenaTutorialStep::Armory_4);
}

}  // namespace Halvery::Vantrel::Screens
