/*
 * Carries the data and callbacks that a caller hands to each research popup, along with the
 * GUIName used to open it. The callbacks may stay empty, since the popups test them before
 * calling.
 */
#pragma once

#include <functional>
#include <string>

#include "cards/model/card_fwd.hpp"
#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct ConfirmResearchPopupParameters : ScreenParameters {
    static constexpr char GUIName[] = "ConfirmResearchPopup";

    CardPtr ResultCard;
    Action ConfirmCallback;
};

struct FinishResearchPopupParameters : BasePopupParameters {
    static constexpr char GUIName[] = "FinishResearchPopup";

    /// In seconds.
    int TimeRemaining = 0;
    int SlotIndex = 0;
    /// Of the result card.
    std::string Rarity;
    CardPtr Card1;
    CardPtr Card2;
    Action OnFinishCallback;
};

struct ResearchFinishedPopupParameters : ScreenParameters {
    static constexpr char GUIName[] = "ResearchFinishedPopup";

    CardPtr Card1;
    CardPtr Card2;
    // Must not be null: the popup updates this card from the two others before it shows it.
    CardPtr ResultCard;
    Action CloseCallback;
};

struct UnlockSlotPopupParameters : BasePopupParameters {
    static constexpr char GUIName[] = "UnlockSlotPopup";

    int SlotIndex = 0;
    std::function<void(int)> BuyCallback;
};

}  // namespace Halvery::Vantrel
