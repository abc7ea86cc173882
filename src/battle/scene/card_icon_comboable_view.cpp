/*
 * Shows a card icon together with the reason it cannot be chosen. OnPopulate clears the flags and
 * hides the marker nodes, so the MarkAs methods have to run after it. Each of them sets a flag and
 * goes through Mark, which shows the marker, drops the highlight and makes a tap toggle a tooltip
 * with the matching text.
 */
#include "battle/scene/card_icon_comboable_view.hpp"

#include "cards/model/alchemy_card.hpp"

namespace Halvery::ThaumerCore::Battle {

REGISTER_COMPONENT(CardIconComboableView);

void CardIconComboableView::Bind(Binder& bind) {
    CardIconView::Bind(bind);
    bind("comboLocked", comboLockedObject);
    bind("researchLocked", researchLockedObject);
    bind("captureLocked", captureLockedObject);
    bind("highlight", highlightContainer);
    bind.Optional("fusionAnimation", fusionAnimationObject);
}

void CardIconComboableView::OnPopulate(const CardPtr& card, int listIndex) {
    noCombo = researchCombo = false;
    for (const auto& mark : {comboLockedObject, researchLockedObject, captureLockedObject, highlightContainer})
        mark->SetActive(false);
    CardIconView::OnPopulate(card, listIndex);
    SetActive(fusionAnimationObject, card->IsFused());
}

void CardIconComboableView::OnDestroy() {
    toolTip.Close();
    CardIconView::OnDestroy();
}

// Sets the same flag as MarkAsNoCombo, so IsMarkedAsNoCombo() is true for a banned card too; only
// the marker and the text differ.
void CardIconComboableView::MarkAsBanned() {
    noCombo = true;
    Mark(captureLockedObject, "UI_BattleScreen_Captured_Tooltip");
}

void CardIconComboableView::MarkAsNoCombo() {
    noCombo = true;
    Mark(comboLockedObject, "UI_BattleScreen_NoComboCard_Tooltip");
}

void CardIconComboableView::MarkAsResearchCombo() {
    researchCombo = true;
    Mark(researchLockedObject, "UI_BattleScreen_NoResearchCard_Tooltip");
}

void CardIconComboableView::Mark(const Ref<Node>& marker, std::string descriptionKey) {
    marker->SetActive(true);
    Highlight(false);
    SetOnClick([this, key = std::move(descriptionKey)](const CardPtr&) { ToggleTooltip(key); });
}

void CardIconComboableView::ToggleTooltip(const std::string& descriptionKey) {
    // The offset is taken from the combo marker's height whichever marker is showing: a height of
    // 80 gives -40.
    toolTip.Toggle(GetNode(), Localized(descriptionKey), ToolTipView::Pointing::Down, GetNode().Parent(), {},
                   -0.5f * comboLockedObject->Height());
}

}  // namespace Halvery::ThaumerCore::Battle
