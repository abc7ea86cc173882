/*
 * Extends the retry popup's parameters with a provider sign-in: whether to offer it, how to run it
 * and whom to tell on success.
 */
#pragma once

#include "framework/popups/popup_parameters.hpp"

namespace Halvery::Vantrel {

struct LoginRetryPopupParameters : RetryPopupParameters {
    static constexpr char GUIName[] = "RetryPopupLoginVariant";

    bool HideRetryButton = false;
    bool IncludeAuthProviderLoginButton = false;
    std::optional<std::string> LoginButtonText;
    /// True when it has logged in.
    std::function<Task<bool>()> DoProviderLogin;
    Action ProviderLoginSucceeded;
};

}  // namespace Halvery::Vantrel
