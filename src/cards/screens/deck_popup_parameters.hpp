/*
 * Carries the input of the deck popups: a caller fills one of these structs and passes it along
 * with its GUIName, and the popup fetches it again by its type on init.
 */
#pragma once

#include "cards/model/card_fwd.hpp"
#include "cards/model/card_utility.hpp"
#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct DeckConfirmPopupParameters : ScreenParameters {
    static constexpr char GUIName[] = "DeckConfirmPopup";

    // Zero-based; the popup adds one for display.
    int DeckIndex = 0;
    // Either callback may stay empty, and its button then merely closes the popup.
    Action OnConfirmCallback;
    Action OnRevertCallback;
};

struct DeckWarningPopupParameters : ScreenParameters {
    static constexpr char GUIName[] = "DeckWarningPopup";

    std::string MainMessageStr;
    std::string DescriptionStr;
    std::string GreenButtonStr;
    std::string BlueButtonStr;
    /// The blue button runs the action instead of the green one.
    bool GreenButtonCancels = false;
    Action ActionCallback;
};

struct NotOwnedOnyxCardPopupParameters : ScreenParameters {
    static constexpr char GUIName[] = "NotOwnedOnyxCardPopup";

    // A null card leaves the popup's card view unfilled.
    CardPtr CardModel;
};

struct DeckSelectPopupParameters : BasePopupParameters {
    static constexpr char GUIName[] = "DeckSelectionPopup";

    Vantrel::DeckSelectConfig DeckSelectConfig;
};

struct DeckSelectHelpPopupParameters : BasePopupParameters {
    static constexpr char GUIName[] = "DeckSelectHelpPopup";

    bool IsArenaMode = false;
};

}  // namespace Halvery::Vantrel
