/*
 * Implements the three analytics services by appending JSON entries to a local journal. Each
 * service has its own `Journal` object under the same name, and the "service" field tells their
 * entries apart. Custom events wait for data collection to be switched on and attribution events
 * for `Start`, while app events are always written.
 */
#include "engine/platform/analytics_services.hpp"

#include "engine/core/codecs.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/journal.hpp"

namespace Engine {
namespace {

/// Stable for the installation, and different for each service.
std::string InstallationId(std::string_view service) {
    // The device's identifier is the key and the service name the message, so the ids of two
    // services cannot be matched without that identifier. The hash gives 64 hex digits, of which
    // the first 32 are kept.
    return HexEncode(HmacSha256(Device().UniqueIdentifier(), service)).substr(0, 32);
}

class LocalAnalytics final : public AnalyticsService {
public:
    Task<> Initialize(std::string) override { return {}; }
    std::string SessionId() const override { return sessionId; }
    std::string UserId() const override {
        // Setting an empty external id therefore goes back to the installation's own id.
        return externalUserId.empty() ? InstallationId("analytics") : externalUserId;
    }
    void SetExternalUserId(const std::string& id) override { externalUserId = id; }
    void StartDataCollection() override { collecting = true; }
    void StopDataCollection() override { collecting = false; }

    void RecordEvent(const std::string& name, const JsonObject& parameters) override {
        // Events from before collection starts are dropped, not kept for later.
        if (!collecting) return;
        journal.Append({{"service", "analytics"}, {"event", name}, {"user", UserId()}, {"parameters", parameters}});
    }

private:
    Journal journal{AnalyticsJournalName};
    // Made once with the object, so it stays the same until a new service is created.
    std::string sessionId = NewGuid();
    std::string externalUserId;
    bool collecting = false;
};

class LocalAttribution final : public AttributionService {
public:
    // Neither the token nor the environment is used; the call only opens the gate in `Track`.
    void Start(const std::string&, Environment) override { started = true; }
    std::string DeviceId() const override { return InstallationId("attribution"); }
    /// The id of a device whose owner has switched advertising off.
    std::string AdvertisingId() const override { return "00000000-0000-0000-0000-000000000000"; }

    void Track(const AttributionEvent& event) override {
        if (!started) return;
        JsonObject parameters;
        // When a name is repeated, its last value wins.
        for (const auto& [name, value] : event.CallbackParameters) parameters[name] = value;
        JsonObject entry{{"service", "attribution"}, {"event", event.Token}, {"parameters", parameters}};
        // Tests whether a revenue was given, not its size: a revenue of 0 is written too. Without
        // one, the currency and transaction are left out.
        if (event.Revenue) {
            entry.insert(
                {{"revenue", *event.Revenue}, {"currency", event.Currency}, {"transaction", event.TransactionId}});
        }
        journal.Append(std::move(entry));
    }

private:
    Journal journal{AnalyticsJournalName};
    bool started = false;
};

class LocalAppAnalytics final : public AppAnalyticsService {
public:
    Task<DependencyStatus> CheckAndFixDependencies() override { return Finished(DependencyStatus::Available); }

    void LogEvent(const std::string& name) override {
        // The empty object gives these entries the same fields as those of the other services.
        journal.Append({{"service", "app"}, {"event", name}, {"parameters", JsonObject()}});
    }

private:
    Journal journal{AnalyticsJournalName};
};

}  // namespace

std::shared_ptr<AnalyticsService> AnalyticsService::CreateDefault() {
    return std::make_shared<LocalAnalytics>();
}

std::shared_ptr<AttributionService> AttributionService::CreateDefault() {
    return std::make_shared<LocalAttribution>();
}

std::shared_ptr<AppAnalyticsService> AppAnalyticsService::CreateDefault() {
    return std::make_shared<LocalAppAnalytics>();
}

}  // namespace Engine
