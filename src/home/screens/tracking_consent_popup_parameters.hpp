/*
 * Carries the callbacks for both answers to a consent question.
 */
#pragma once

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct TrackingConsentParameters : ScreenParameters {
    Action OnAccept;
    Action OnDeny;
};

}  // namespace Halvery::Vantrel
