#pragma once

#include "cards/model/card_fwd.hpp"
#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct CardInfoPopupParameters : ScreenParameters {
    CardPtr CardModel;
};

/// Opens "CardInfoPopup" for the card.
void ShowCardInfo(CardPtr card);

}  // namespace Halvery::Vantrel
