#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/task.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// The outcome of a command: the server's whole reply, or an error text.
struct ServiceReply {
    /// Empty after a failure.
    JsonObject Body;
    /// Empty after a success.
    std::string Error;

    bool Succeeded() const { return Error.empty(); }
    /// The server was not reached, as opposed to refusing the command.
    bool IsNetworkError() const;
    /// The command's result; a JSON null after a failure.
    const Json& Data() const { return Member(Body, "data"); }
};

/// What the envelope of a reply says, read without acting on it.
struct ReplyEnvelope {
    /// `_accountStatus`, when it is an integer.
    std::optional<std::int64_t> AccountStatus;
    /// False when `_validVersion` says that this version of the game may no longer play.
    bool IsValidVersion = true;
    /// `_minVersion`, when it is a string.
    std::optional<std::string> MinVersion;
    /// Empty when the reply reports success and carries a usable result, whose signature matches if `verify`.
    std::string ResultError;

    static ReplyEnvelope Read(const JsonObject& body, bool verify);
};

/// One command to the game server. It is a plain value: running it copies what it needs.
///
///     ServiceRequest request("getPlayerName");
///     request.Parameters["id"] = 7;
///     const ServiceReply reply = co_await request.Run(true, true);
class ServiceRequest {
public:
    using CompletedHandler = std::function<void(const ServiceReply&)>;

    static constexpr const char* NetworkErrorMessage = "Network Error";

    std::string Cmd;
    /// Starts with the fields that every command carries.
    JsonObject Parameters;
    bool LiveOverride = false;

    explicit ServiceRequest(std::string cmd);

    /// Adds a handler for the final outcome. It still runs after its owner's screen has closed, but not once its
    /// owner has been released.
    void OnCompleted(const Object* owner, CompletedHandler handler);

    /// Signs the parameters if `sign`, and demands a signed reply if `verify`. A time-out of 0 is the transport's
    /// default. The task finishes after the handlers have run and need not be awaited.
    Task<ServiceReply> Run(bool sign = false, bool verify = false, std::chrono::seconds timeout = {}) const;
    Task<ServiceReply> Run(bool sign, bool verify, std::string url, std::chrono::seconds timeout) const;

    /// Sends the requests as one command and hands each one's handlers its own reply. Absent entries are left out.
    static Task<> RunBatch(std::vector<std::optional<ServiceRequest>> requests, bool sign, bool verify,
                           bool liveOverride = false);

    /// Whether replies may change the local account status.
    static bool ValidateAccountOnResponses();
    static void SetValidateAccountOnResponses(bool validate);

private:
    static Task<ServiceReply> Send(ServiceRequest request, bool verify, std::string url, std::chrono::seconds timeout);
    void Complete(const ServiceReply& reply) const;

    std::vector<CompletedHandler> handlers;
};

}  // namespace Halvery::Vantrel
