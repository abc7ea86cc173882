#pragma once

#include <optional>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/json.hpp"
#include "engine/core/ordered_map.hpp"
#include "engine/core/task.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Vantrel::FeatureNames {

inline constexpr const char* AndroidInAppReview = "zelvora.android_in_app_review";
inline constexpr const char* ArenaNewbie = "zelvora.arena_newbie";
inline constexpr const char* CardBattleAnimationLogging = "zelvora.card_battle_animation_logging";
inline constexpr const char* CustomSaleV1 = "zelvora.customsalev1";
inline constexpr const char* EconomyOverride = "zelvora.economy_override";
inline constexpr const char* FtueStepPostBattle = "zelvora.ftue_step_post_battle";
inline constexpr const char* OverrideLootBoxes = "zelvora.override_lootboxes";
inline constexpr const char* OverrideLootTables = "zelvora.override_loottables";

}  // namespace Halvery::Vantrel::FeatureNames

namespace Halvery::Vantrel::Models {

struct FeatureData {
    Json Payload;
    bool Enabled = false;
    std::optional<int> Variation;

    /// Converted anew at every call; none without a payload or when it is of another kind.
    template <class T>
    std::optional<T> GetFeatureValue() const {
        T value{};
        if (Payload.is_null() || !ReadInto(Payload, value)) return std::nullopt;
        return value;
    }
    std::optional<JsonObject> GetFeatureValueAsDict() const { return GetFeatureValue<JsonObject>(); }
    std::string GetFeatureDebugDescription() const;

    void Fields(auto& field) {
        field("payload", Payload);
        field("enabled", Enabled);
        field("variation", Variation);
    }
};

}  // namespace Halvery::Vantrel::Models

namespace Halvery::Vantrel::Feature {

/// The optional behaviours that the server has switched on for this player. Their values are in feature_values.hpp.
class FeatureManager : public Singleton<FeatureManager>, public IManager {
public:
    static constexpr const char* CustomSaleV1 = "customsalev1";
    static constexpr const char* PaymentService = "paymentservice";
    static constexpr const char* CardBattleAnimationLogging = "card_battle_animation_logging";

    Event<> FeaturesUpdated;

    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override;

    /// Does not finish until a fetch has succeeded; after a failure the retry popup stays up.
    Task<> GetFeatures();
    bool HasFetched() const { return hasFetched; }
    const OrderedMap<std::string, Models::FeatureData>& Features() const { return features; }

    bool IsFeatureEnabled(std::string_view featureName) const;
    /// Null for an unknown feature.
    const Models::FeatureData* GetFeatureData(std::string_view featureName) const { return features.Find(featureName); }

    /// The value, whether or not the feature is enabled.
    template <class T>
    std::optional<T> GetFeatureValueForFeature(std::string_view featureName) const {
        const auto* feature = GetFeatureData(featureName);
        return feature ? feature->GetFeatureValue<T>() : std::nullopt;
    }

protected:
    void OnRelease() override { FeaturesUpdated.Clear(); }

private:
    Task<> FetchAtStartup();
    Task<bool> GetFeaturesFromServer();

    ManagerStates state = ManagerStates::Uninitialized;
    OrderedMap<std::string, Models::FeatureData> features;
    bool hasFetched = false;
};

}  // namespace Halvery::Vantrel::Feature
