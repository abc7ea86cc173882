/*
 * Carries what each prize popup displays, a card or an amount of a named reward; a null card or an
 * unparsable reward name leaves the prize itself unfilled.
 */
#pragma once

#include <string>

#include "cards/model/card_fwd.hpp"
#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct AdventureMapPrizePopupParameters : BasePopupParameters {
    static constexpr const char* GUIName = "AdventureMapPrizePopup";

    CardPtr Card;
};

struct PrizePoolCardPopupParameters : BasePopupParameters {
    CardPtr Card;
};

struct PrizePoolCurrencyPopupParameters : BasePopupParameters {
    /// The name of a `RewardTypes` value.
    std::string RewardType;
    int Quantity = 0;
};

}  // namespace Halvery::Vantrel
