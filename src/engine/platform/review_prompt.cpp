#include "engine/platform/review_prompt.hpp"

namespace Engine {
namespace {

class SilentReviewPrompt final : public ReviewPrompt {
public:
    Task<ReviewFlow> RequestFlow() override { return Finished(ReviewFlow{}); }
    Task<ReviewErrorCode> LaunchFlow(ReviewFlow flow) override { return Finished(flow.Error); }
};

}  // namespace

std::shared_ptr<ReviewPrompt> ReviewPrompt::CreateDefault() {
    return std::make_shared<SilentReviewPrompt>();
}

}  // namespace Engine
