#pragma once

#include "cards/model/card_fwd.hpp"
#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct CardInfoPopupParameters : ScreenParameters {
    static constexpr char GUIName[] = "CardInfoPopup";

    CardPtr CardModel;
};

/// The power glossary; it takes no parameters.
struct GlossaryPopupParameters : ScreenParameters {
    static constexpr char GUIName[] = "GlossaryPopup";
};

/// Opens "CardInfoPopup" for the card.
void ShowCardInfo(CardPtr card);

}  // namespace Halvery::Vantrel
