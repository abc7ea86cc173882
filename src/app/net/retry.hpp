#pragma once

#include <functional>
#include <string>

#include "engine/core/task.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// String ids for the retry popup.
struct RetryTexts {
    std::string Title;
    std::string Message;
    /// Optional.
    std::string FailedAgain;
};

/// Runs `attempt`. When it fails, a retry popup that cannot be dismissed stays up until a retry succeeds.
Task<> RetryUntilSuccess(std::function<Task<bool>()> attempt, RetryTexts texts);

}  // namespace Halvery::Vantrel
