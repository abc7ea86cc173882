/*
 * Carries the opponent, a boss flag and a callback for the opponent info popup, and declares the
 * helper that opens it for a boss.
 */
#pragma once

#include <memory>

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

class BaseOpponent;

struct OpponentInfoPopupParameters : BasePopupParameters {
    std::shared_ptr<BaseOpponent> Opponent;
    bool IsBoss = false;
    Action OnExitCallback;
};

namespace Screens {

/// Opens "OpponentInfoPopup".
void ShowBossInfo(std::shared_ptr<BaseOpponent> boss);

}  // namespace Screens

}  // namespace Halvery::Vantrel
