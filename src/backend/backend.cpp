/*
 * Puts one lock and one clock around everything the back end does. Requests and the operator's
 * calls alike pass a piece of work to Exclusively, which takes the mutex, sets the time in the
 * shared Context and runs the work on it. Prepare takes the same lock but leaves that time alone,
 * and OpensInBrowser touches no state. Most operator calls only write settings or rows to the
 * database, where later requests can find them.
 */
#include "backend/backend.hpp"

#include <mutex>

#include "backend/services.hpp"

namespace Server {

// The state behind Backend, kept out of the header. Members are initialised in the order of their
// declaration, so State is built from the options while they are still whole, before Clock is
// moved out of them.
struct Backend::Services {
    explicit Services(BackendOptions options) : State(options), Clock(std::move(options.Clock)) {}

    /// Runs the work alone, at the clock's present time.
    auto Exclusively(auto work) {
        // The mutex is not recursive, so work must not call Backend's methods on the same object;
        // it should use the Context that it is given.
        const std::scoped_lock lock(Mutex);
        // The time is read once, after the lock is taken, so the whole piece of work sees the same
        // second however long it runs.
        State.Now = std::chrono::floor<std::chrono::seconds>(Clock ? Clock() : std::chrono::system_clock::now());
        return work(State);
    }

    void SetSetting(std::string_view name, std::string_view value) {
        Exclusively([&](Context& context) { context.Db.SetSetting(name, value); });
    }

    std::mutex Mutex;
    Context State;
    std::function<std::chrono::system_clock::time_point()> Clock;
};

Backend::Backend(BackendOptions options) : services(std::make_unique<Services>(std::move(options))) {}

// Defined here because destroying the unique_ptr needs the complete Services, which the header
// only declares.
Backend::~Backend() = default;

Response Backend::Handle(const Request& request) {
    return services->Exclusively([&](Context& context) {
        Response response = Route(context, request);
        // Comes from the context's time and not the system's, so the header agrees with the rest
        // of the answer when a clock was supplied.
        response.Headers.emplace_back("Date", ToDateTime(context.Now).Format("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
        // The request is routed in full first, so a HEAD answer keeps the headers that routing
        // produced and loses only its body.
        if (request.Method == "HEAD") response.Body.clear();
        return response;
    });
}

bool Backend::OpensInBrowser(const Request& request) {
    return IsBrowserPage(request);
}

void Backend::Prepare() {
    // Not at the clock's time, which a test may be moving on another thread: a request at another time lays the
    // portal events out again.
    const std::scoped_lock lock(services->Mutex);
    try {
        services->State.GameData.Prepare(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    } catch (const std::exception&) {
        // The request that needs it answers with the failure.
    }
}

int Backend::PostInboxMessage(const InboxMessage& message) {
    return services->Exclusively([&](Context& context) { return Inbox::Post(context, message); });
}

void Backend::PostCredit(int playerId, const Json& credit) {
    JsonObject texts;
    // Passing every member through AsText keeps to the form of a credit, an object of texts, even
    // when the caller gives numbers.
    for (const auto& member : AsObject(credit)) texts[member.key()] = AsText(member.value());
    services->Exclusively([&](Context& context) {
        context.Db.Execute("INSERT INTO credits (player, credit) VALUES (?, ?)", playerId, WriteJson(texts));
    });
}

void Backend::SetServerMessage(const Json& message) {
    services->SetSetting(StartUp::ServerMessageSetting, WriteJson(message));
}

void Backend::SetFeature(std::string_view name, bool enabled, const Json& payload, std::optional<int> variation) {
    // The feature is stored as one JSON text, so nothing is merged with an earlier override: a
    // payload left out now is stored as null.
    const JsonObject feature{{"enabled", enabled}, {"payload", payload}, {"variation", ToJson(variation)}};
    services->Exclusively([&](Context& context) {
        context.Db.Execute("REPLACE INTO feature_overrides VALUES (?, ?)", name, WriteJson(feature));
    });
}

void Backend::SetMaintenance(Time start, std::optional<Time> warningStart) {
    JsonObject status{{"MaintenanceStart", UnixSeconds(start)}};
    // Without a warning time the key is absent. The setting is written whole, so a warning from an
    // earlier call does not survive.
    if (warningStart) status["WarningStart"] = UnixSeconds(*warningStart);
    services->SetSetting(StartUp::MaintenanceSetting, WriteJson(status));
}

void Backend::ClearMaintenance() {
    // An empty object has no start time, which is how the setting says that no maintenance is
    // planned.
    services->SetSetting(StartUp::MaintenanceSetting, "{}");
}

void Backend::SetMinimumVersion(std::string_view version) {
    services->SetSetting(StartUp::MinimumVersionSetting, version);
}

void Backend::SetAccountStatus(int playerId, AccountStatus status) {
    services->Exclusively([&](Context& context) { Players::SetStatus(context, playerId, status); });
}

void Backend::AddMigrationCode(std::string_view code, std::string_view saveText) {
    services->Exclusively([&](Context& context) {
        context.Db.Execute("REPLACE INTO migration_codes (code, save) VALUES (?, ?)", code, saveText);
    });
}

void Backend::SetSave(int playerId, std::string_view saveText, bool forceRestore) {
    services->Exclusively([&](Context& context) { Saves::Replace(context, playerId, saveText, forceRestore); });
}

void Backend::SetUseNewGameDataManagement(bool useManifest) {
    services->SetSetting(StartUp::DataMethodSetting, useManifest ? "1" : "0");
}

void Backend::SetGameDataRecord(std::string_view name, std::optional<std::string> text) {
    services->Exclusively([&](Context& context) {
        context.GameData.Override(name, text);
        // Done under the same lock as the override, so no request can meet the new record together
        // with what was kept about the rivals before it.
        context.Rivals.Forget();
    });
}

void Backend::SettlePortalOrder(std::string_view transactionUuid) {
    services->Exclusively([&](Context& context) { Payments::Settle(context, transactionUuid); });
}

std::optional<std::string> Backend::Save(int playerId) {
    return services->Exclusively([&](Context& context) { return Saves::PlainText(context, playerId); });
}

std::optional<std::string> Backend::Backup(std::string_view name) {
    return services->Exclusively([&](Context& context) {
        // Empty when there is no backup of that name.
        return context.Db.Value<std::string>("SELECT text FROM backups WHERE name = ?", name);
    });
}

std::vector<Mail> Backend::Outbox() {
    return services->Exclusively([](Context& context) {
        std::vector<Mail> mails;
        // Oldest first, with the columns in the order of the fields of Mail. Reading leaves the
        // mails in place.
        for (const auto& row : context.Db.Rows<std::string, std::string, std::string>(
                 "SELECT address, subject, link FROM outbox ORDER BY id")) {
            mails.push_back(std::make_from_tuple<Mail>(row));
        }
        return mails;
    });
}

}  // namespace Server
