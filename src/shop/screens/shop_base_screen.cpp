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
    const auto isLifted = [](const Ref<ShopItemViewBase>& view) {
        return view && view->GetNode().GetComponentInParent<ScrollView>() == nullptr;
    };
    // The tutorial would otherwise put back views that are in their pool by then.
    if (std::ranges::any_of(shopViewsList, isLifted)) TutorialScreen::RestoreHighlightedObjects();
    ReturnToPool(shopViewsList);
}

void ShopBaseScreen::ReloadItems() {
    HideSelectedItemDetails();
    ReturnItems();
    LoadItems();
}

void ShopBaseScreen::Buy(const ShopItemPtr& item) {
    buyingItem = item;
    ShopManager::Instance().ShowPrePurchaseConfirmation(item, WhileAlive([this] { FinishBuy(); }));
}

Task<> ShopBaseScreen::FinishBuy() {
    // A confirmation may come after an earlier purchase has let go of its item.
    if (!buyingItem) co_return;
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

Vec3 ShopBaseScreen::ArrowUnder(const Node& view, float below) {
    Layout::Flush();
    return view.WorldPosition() - Vec3(0, below, 0);
}

void ShopBaseScreen::FreeFromLayout(Node& content) {
    Layout::Flush();
    if (const auto row = content.GetComponent<HorizontalLayout>()) row->SetEnabled(false);
}

void ShopBaseScreen::ShowArmoryTutorialStep(std::string dialogueId, std::vector<Ref<Node>> highlighted,
                                            std::optional<Vec3> arrowPosition, Action onContinue,
                                            DialogueVerticalPosition bubble) {
    Layout::Flush();
    TutorialMessage step;
    step.DialogueID = std::move(dialogueId);
    step.HorizontalPosition = HorizontalPosition::Right;
    step.CharacterVerticalPosition = CharacterVerticalPosition::Up;
    step.DialogueVerticalPosition = bubble;
    step.ContinueCallback = [onContinue = std::move(onContinue)] {
        if (onContinue) onContinue();
    };
    if (arrowPosition) {
        step.ArrowOrientation = ArrowOrientation::Up;
        step.DialogueType = TutorialDialogueType::Slim;
        step.ArrowPosition = arrowPosition;
    }
    step.HighlightObjectsList = std::move(highlighted);
    TutorialScreen::Show(std::move(step));
    TutorialManager::Instance().SetArenaTutorialCurrentStep(ArenaTutorialStep::Armory_4);
}

}  // namespace Halvery::Vantrel::Screens
