/*
 * Input for the upgrade popups, each struct naming its screen by GUIName and carrying the card or
 * the callbacks that the popup works with.
 */
#pragma once

#include <string>

#include "cards/model/card_fwd.hpp"
#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct ConfirmUpgradePopupParameters : BasePopupParameters {
    static constexpr char GUIName[] = "ConfirmUpgradePopup";

    Action OnConfirmCallback;
    CardPtr CardModel;
    /// The question, by its key among the player's "ShowPopup" flags.
    std::string ConfirmType;
};

struct UpgradeDeckLimitPopupParameters : BasePopupParameters {
    static constexpr char GUIName[] = "UpgradeDeckLimitPopup";

    Action OnEditDeckSelected;
    // Runs whenever the popup closes through Close, so also after OnEditDeckSelected.
    Action OnClose;
};

struct UpgradeAbilityInfoPopupParameters : ScreenParameters {
    static constexpr char GUIName[] = "UpgradeAbilityInfoPopup";

    bool ForceHeroContent = false;
    CardPtr CardModel;
};

}  // namespace Halvery::Vantrel
