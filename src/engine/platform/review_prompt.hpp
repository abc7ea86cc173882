#pragma once

#include <memory>
#include <string>

#include "engine/core/named_enum.hpp"
#include "engine/core/task.hpp"
#include "engine/platform/provided.hpp"

namespace Engine {

NAMED_ENUM(ReviewErrorCode, NoError, ErrorRequestingFlow, ErrorLaunchingFlow, StoreNotFound);

struct ReviewFlow {
    ReviewErrorCode Error = ReviewErrorCode::NoError;
    /// Names the prepared prompt to the store.
    std::string Handle;
};

/// The store's request for a rating. Reach it with `Provided<ReviewPrompt>()`.
class ReviewPrompt : public Object {
public:
    /// Succeeds and shows nothing, as a store is free to do.
    static std::shared_ptr<ReviewPrompt> CreateDefault();

    virtual Task<ReviewFlow> RequestFlow() = 0;
    virtual Task<ReviewErrorCode> LaunchFlow(ReviewFlow flow) = 0;
};

}  // namespace Engine
