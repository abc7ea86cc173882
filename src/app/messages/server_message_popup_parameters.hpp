/*
 * Carries the texts, the optional picture name and the modified currencies with which a server
 * message popup is opened.
 */
#pragma once

#include <set>
#include <string>

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct ServerMessagePopupParameters : ScreenParameters {
    std::string Title;
    std::string Message;
    /// A sprite's name; optional.
    std::string Image;
    std::string AnalyticsMessage;
    std::set<std::string> ModifiedCurrencies;
};

}  // namespace Halvery::Vantrel
