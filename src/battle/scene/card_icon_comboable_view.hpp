#pragma once

#include "battle/scene/tool_tip_toggle.hpp"
#include "cards/views/card_icon_view.hpp"

namespace Halvery::ThaumerCore::Battle {

/// A hand card in the combo popup. Once marked, a tap on it explains why it cannot be chosen.
class CardIconComboableView : public CardIconView {
public:
    void Highlight(bool active) { SetActive(highlightContainer, active); }
    void MarkAsBanned();
    void MarkAsNoCombo();
    void MarkAsResearchCombo();
    bool IsMarkedAsNoCombo() const { return noCombo; }
    bool IsMarkedAsReasearchCombo() const { return researchCombo; }
    void ToggleTooltip(const std::string& descriptionKey);

protected:
    void Bind(Binder& bind) override;
    void OnPopulate(const CardPtr& card, int listIndex) override;
    void OnDestroy() override;

private:
    void Mark(const Ref<Node>& marker, std::string descriptionKey);

    Ref<Node> comboLockedObject, researchLockedObject, captureLockedObject;
    Ref<Node> highlightContainer, fusionAnimationObject;
    ToolTipToggle toolTip;
    bool noCombo = false;
    bool researchCombo = false;
};

}  // namespace Halvery::ThaumerCore::Battle
