/*
 * Asks the store for its rating prompt after a delay, if the feature is on and the cooldown has
 * passed. `AttemptRequest` does the checks and reads the settings, then `PromptAfter` waits,
 * records the attempt and runs the review flow in two steps, request and launch.
 */
#include "home/options/native_in_app_review_helper.hpp"

#include "app/analytics/analytics_manager.hpp"
#include "app/data/feature_manager.hpp"
#include "app/net/time_manager.hpp"
#include "engine/platform/review_prompt.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Zelvora {
namespace {

Task<> PromptAfter(std::chrono::milliseconds delay) {
    co_await Delay(delay);
    // The player may have gone during the delay, and the code below writes to it.
    if (!PlayerDataManager::Instance().Player()) co_return;
    Log::Info("Attempting to show Android In-App Review...");
    Analytics().SendCustomEvent(AnalyticsVocabulary::Event_InAppReviewAttempted);
    // Stored before the flow runs, so a request or launch that fails uses up the cooldown as well.
    CurrentPlayer().InAppReviewLastPromptTime = TimeManager::Instance().GetCurrentTime();

    const ReviewFlow flow = co_await Provided<ReviewPrompt>().RequestFlow();
    if (flow.Error != ReviewErrorCode::NoError) {
        Log::Info("Error requesting review flow: {}", ToString(flow.Error));
    } else if (const auto error = co_await Provided<ReviewPrompt>().LaunchFlow(flow);
               error != ReviewErrorCode::NoError) {
        Log::Info("Error launching review flow: {}", ToString(error));
    }
}

}  // namespace

void NativeInAppReviewHelper::AttemptRequest(std::string trigger) {
    const FeatureManager& features = FeatureManager::Instance();
    if (!features.IsFeatureEnabled(FeatureNames::AndroidInAppReview)) return;
    const auto settings = features.GetFeatureValueForFeature<JsonObject>(FeatureNames::AndroidInAppReview);
    const std::chrono::seconds cooldown(GetSetting(settings, Settings_Cooldown, Settings_Cooldown_Default));
    // With the default of 8600 seconds, a prompt at second 1000 blocks others until second 9600,
    // when one is allowed again.
    if (TimeManager::Instance().GetCurrentTime() < CurrentPlayer().InAppReviewLastPromptTime + cooldown) return;
    // The key is made per trigger: "Shop" reads "requestDelayShop". The task is not awaited, so
    // the caller does not wait for the prompt.
    PromptAfter(std::chrono::milliseconds(GetSetting(settings, Settings_Delay + trigger, Settings_Delay_Default)));
}

std::int64_t NativeInAppReviewHelper::GetSetting(const std::optional<JsonObject>& data, std::string_view settingKey,
                                                 std::int64_t defaultValue) {
    return data ? AsInt64(Member(*data, settingKey), defaultValue) : defaultValue;
}

}  // namespace Halvery::Zelvora
