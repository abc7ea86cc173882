#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

#include "backend/http.hpp"

namespace Server {

using Time = std::chrono::sys_seconds;

enum class AccountStatus { Invalid = -1, Active = 0, Suspended = 1, Deleted = 2 };

struct BackendOptions {
    /// Holds the database file. When empty, the state lives in memory and ends with the back end.
    std::filesystem::path DataDirectory;
    /// The game data, strings and feature flags to serve. When empty, the content/ folder of the installation.
    std::filesystem::path ContentDirectory;
    /// When empty, the system's clock.
    std::function<std::chrono::system_clock::time_point()> Clock;
    /// Makes ids, tokens and the choice of opponents repeatable, and so guessable. When absent they are secret.
    std::optional<std::uint64_t> Seed;
};

struct InboxMessage {
    /// A player's id, or "System" for everyone.
    std::string PlayerId = "System";
    std::string Sender;
    std::string Title;
    std::string Message;
    /// JSON text of the list of rewards, or empty.
    std::string Payload;
    std::chrono::seconds Lifetime = std::chrono::days{365};
};

struct Mail {
    std::string Address;
    std::string Subject;
    /// The request target that the mail asks its reader to open.
    std::string Link;
};

/// Every service that the game talks to, behind one base address. Safe to call from several threads.
class Backend {
public:
    /// Throws `std::exception` when the database cannot be opened or was written by a newer version.
    explicit Backend(BackendOptions options = {});
    ~Backend();

    /// Never throws: whatever goes wrong is a refusal that leaves the state as it was.
    Response Handle(const Request& request);
    /// Whether the request is for a page that the player's browser opens, from the game or from a mail. A browser
    /// cannot be given the transport's access key; each such page needs a token of its own in its address instead.
    static bool OpensInBrowser(const Request& request);
    /// Reads and hashes the content that the game asks for as it starts, ahead of its first request. Never throws:
    /// what cannot be read now is tried again when it is asked for.
    void Prepare();

    // What an operator would do. None of it can be reached through `Handle`.

    /// Returns the message's id.
    int PostInboxMessage(const InboxMessage& message);
    /// `credit` is an object of texts, such as {"type": "gems", "amount": "5", "message": ""}.
    void PostCredit(int playerId, const boost::json::value& credit);
    /// The broadcast of "serverMessage"; null takes it down.
    void SetServerMessage(const boost::json::value& message);
    void SetFeature(std::string_view name, bool enabled, const boost::json::value& payload = nullptr,
                    std::optional<int> variation = std::nullopt);
    void SetMaintenance(Time start, std::optional<Time> warningStart = std::nullopt);
    void ClearMaintenance();
    void SetMinimumVersion(std::string_view version);
    void SetAccountStatus(int playerId, AccountStatus status);
    void AddMigrationCode(std::string_view code, std::string_view saveText);
    /// Replaces the stored save; with `forceRestore` the player's devices are ordered to adopt it.
    void SetSave(int playerId, std::string_view saveText, bool forceRestore = false);
    /// Whether game data is listed in a manifest (the default) or sent in the older per-record way.
    void SetUseNewGameDataManagement(bool useManifest);
    /// Serves this text in place of the record's file; without a text the record counts as deleted.
    void SetGameDataRecord(std::string_view name, std::optional<std::string> text);
    /// Books a portal purchase as paid, as the portal does once its dialog is confirmed.
    void SettlePortalOrder(std::string_view transactionUuid);

    /// The stored save as plain text.
    std::optional<std::string> Save(int playerId);
    std::optional<std::string> Backup(std::string_view name);
    std::vector<Mail> Outbox();

private:
    struct Services;
    std::unique_ptr<Services> services;
};

}  // namespace Server
