#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/task.hpp"
#include "engine/platform/provided.hpp"

// Reach each with `Provided<T>()`. The default ones write to one Journal, and nothing leaves the machine.
namespace Engine {

/// Its entries have "service" ("analytics", "attribution" or "app"), "event" and "parameters".
inline constexpr std::string_view AnalyticsJournalName = "analytics.jsonl";

/// Custom events, subject to the player's consent.
class AnalyticsService : public Object {
public:
    static std::shared_ptr<AnalyticsService> CreateDefault();

    virtual Task<> Initialize(std::string environment) = 0;
    virtual std::string SessionId() const = 0;
    /// The external user id when one is set, else the service's own id for this installation.
    virtual std::string UserId() const = 0;
    virtual void SetExternalUserId(const std::string& id) = 0;
    virtual void StartDataCollection() = 0;
    /// Events are dropped until collection starts again.
    virtual void StopDataCollection() = 0;
    virtual void RecordEvent(const std::string& name, const JsonObject& parameters) = 0;
};

struct AttributionEvent {
    std::string Token;
    std::vector<std::pair<std::string, std::string>> CallbackParameters;
    std::optional<double> Revenue;
    std::string Currency;
    std::string TransactionId;
};

/// Milestones and purchases.
class AttributionService {
public:
    enum class Environment { Sandbox, Production };

    static std::shared_ptr<AttributionService> CreateDefault();

    virtual ~AttributionService() = default;
    virtual void Start(const std::string& appToken, Environment environment) = 0;
    virtual void Track(const AttributionEvent& event) = 0;
    virtual std::string DeviceId() const = 0;
    /// Throws when the device has none.
    virtual std::string AdvertisingId() const = 0;
};

NAMED_ENUM(DependencyStatus, Available, UnavailableDisabled, UnavailableMissing, UnavailableOther);

/// Events without parameters.
class AppAnalyticsService : public Object {
public:
    static std::shared_ptr<AppAnalyticsService> CreateDefault();

    virtual Task<DependencyStatus> CheckAndFixDependencies() = 0;
    virtual void LogEvent(const std::string& name) = 0;
};

}  // namespace Engine
