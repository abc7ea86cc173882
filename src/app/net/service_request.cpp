/*
 * Builds commands for the game server, signs and sends them, and judges what comes back. Run
 * copies and signs a request, and Send posts the copy, repeating failed attempts as far as the
 * network settings allow. ValidResponseData acts on the envelope, which can update the account
 * status or bring up popups, and turns the raw result into a ServiceReply. Handlers get only the
 * final outcome. RunBatch wraps several requests in one command and judges each member's result on
 * its own.
 */
#include "app/net/service_request.hpp"

#include <type_traits>
#include <utility>

#include "app/config/app_info.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/service.hpp"
#include "app/net/time_manager.hpp"
#include "app/utility.hpp"
#include "engine/core/codecs.hpp"
#include "engine/core/global.hpp"
#include "engine/core/log.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/preferences.hpp"
#include "framework/screens/ui_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "protocol/signing.hpp"

namespace Halvery::Vantrel {

namespace {

struct ProtocolState {
    std::string Salt = Settings::Get("SIGNING_SALT");
    bool ValidateAccountOnResponses = false;
};

const std::string& Salt() {
    return Global<ProtocolState>().Salt;
}

/// The value of an envelope field, when it is a JSON integer.
std::optional<std::int64_t> IntegerField(const JsonObject& body, std::string_view name) {
    const Json* value = body.if_contains(name);
    return value && value->is_int64() ? std::optional(value->get_int64()) : std::nullopt;
}

/// A number beyond the enumeration's type would wrap onto a known status when cast, so it counts as unknown.
void UpdateAccountStatus(PlayerDataManager& players, std::int64_t status) {
    if (!std::in_range<std::underlying_type_t<AccountStatus>>(status)) {
        Log::Warning("{} Ignoring the unknown account status {}", PlayerDataManager::LogTag(), status);
        return;
    }
    players.UpdateLocalAccountStatus(static_cast<AccountStatus>(status), false);
}

// With the check switched off or no player loaded, the reply passes and its status is ignored.
// Otherwise a new status is stored first, since the check that follows works on the local status;
// it runs even when the reply carried none.
Task<bool> IsValidAccount(std::optional<std::int64_t> accountStatus) {
    auto& players = PlayerDataManager::Instance();
    if (!ServiceRequest::ValidateAccountOnResponses() || !players.Player()) co_return true;
    if (accountStatus) UpdateAccountStatus(players, *accountStatus);
    co_return co_await players.CheckLocalAccountStatusAndPromptUser();
}

bool IsValidVersion(const ReplyEnvelope& envelope) {
    if (envelope.IsValidVersion) return true;
    if (!UI().IsActive("ForceUpdatePopup")) UI().ActivateGUI("ForceUpdatePopup");
    return false;
}

void TryToStoreMinVersion(const ReplyEnvelope& envelope) {
    if (envelope.MinVersion) Prefs().SetString(Constants::LastClientMinVersionFromServer, *envelope.MinVersion);
}

// A JSON number must parse as an integer; strings, objects, arrays, booleans and null pass
// unchecked.
bool IsExpectedData(const Json& data) {
    return !data.is_number() || ParseInt(AsText(data));
}

/// Empty when the reply reports success and carries a usable result.
std::string FindResultError(const JsonObject& body, bool verify) {
    const Json* error = body.if_contains("_error");
    // Both 1 and "1" count as success, because the value is compared after conversion to text. An
    // unreadable `_success` leaves no integer, which also differs from 1, and an `_error` key
    // means failure whatever `_success` says.
    if (error || ParseInt(AsText(Member(body, "_success"))) != 1) {
        return error && error->is_string() && !IsBlank(error->get_string()) ? AsText(*error) : "Server error detected";
    }
    const Json* data = body.if_contains("data");
    // Only an absent key fails here; an explicit null is a value and passes.
    if (!data) return "Missing response data";
    if (!IsExpectedData(*data)) return "Unexpected data format";
    // The comparison does not reveal through its timing how much of a signature matched. It comes
    // last, so a reply that reports its own error keeps that error text.
    if (verify && !ConstantTimeEquals(AsText(Member(body, "_sig")), Protocol::ReplySignature(Salt(), *data)))
        return "Signature Check Failed";
    return {};
}

// Takes its own result, so the proof can be removed from both the raw text and the parsed data
// before anything is logged.
void LogFailure(const std::string& cmd, Service::Result result, const std::string& error) {
    // That command's result is a login proof.
    if (cmd == "getLegacyPlatformPlayerIdHash") {
        result.ResponseText.clear();
        if (result.Data) result.Data->erase("data");
    }
    if (!result.ResponseText.empty()) Log::Warning("[Service Request] Response Text: {}", result.ResponseText);
    Log::Warning("[Service Request] Response Data Deserializing Error: {}", result.ErrorMessage);
    Log::Warning("[Service Request] Response Processing Error: {}", error);
    Log::Warning("[Service Request] Response Data: {}", result.Data ? WriteJson(*result.Data) : "No Response");
}

/// Acts on the reply's envelope and judges the reply. Stays pending while the invalid-account popup is up.
Task<ServiceReply> ValidResponseData(std::string cmd, bool verify, Service::Result result) {
    Log::Info("[Service Request] Request Completed for Cmd {}{}. Validating Response Data", cmd,
              TimeManager::Instance().LogSuffix());
    // Stays in place when there is no parsed data or the transport reported an error;
    // IsNetworkError recognises the failure by this text.
    std::string error = ServiceRequest::NetworkErrorMessage;
    if (result.Data && result.ErrorMessage.empty()) {
        const ReplyEnvelope envelope = ReplyEnvelope::Read(*result.Data, verify);
        // The envelope steps run whatever the others or ResultError say, so a reply that refuses
        // the command can still announce a forced update. The verdict names the first failure in
        // the order account, version, result.
        const bool isValidAccount = co_await IsValidAccount(envelope.AccountStatus);
        const bool isValidVersion = IsValidVersion(envelope);
        TryToStoreMinVersion(envelope);
        error = !isValidAccount ? "Invalid Account" : !isValidVersion ? "Invalid Version" : envelope.ResultError;
    }
    if (error.empty()) co_return ServiceReply{.Body = std::move(*result.Data)};
    LogFailure(cmd, std::move(result), error);
    co_return ServiceReply{.Error = error};
}

}  // namespace

ReplyEnvelope ReplyEnvelope::Read(const JsonObject& body, bool verify) {
    const Json* minVersion = body.if_contains("_minVersion");
    // A field of the wrong JSON type reads as absent. An absent `_validVersion` counts as 1 and so
    // as valid; 0 or any other integer marks the version as invalid.
    return {.AccountStatus = IntegerField(body, "_accountStatus"),
            .IsValidVersion = IntegerField(body, "_validVersion").value_or(1) == 1,
            .MinVersion = minVersion && minVersion->is_string() ? std::optional(AsText(*minVersion)) : std::nullopt,
            .ResultError = FindResultError(body, verify)};
}

bool ServiceReply::IsNetworkError() const {
    return Error == ServiceRequest::NetworkErrorMessage;
}

// Without a loaded player the id of the last loaded one is sent, if it parses as an integer. A
// loaded player whose id is below 1 sends no playerId.
ServiceRequest::ServiceRequest(std::string cmd) : Cmd(std::move(cmd)) {
    Parameters["cmd"] = Cmd;
    if (const auto player = PlayerDataManager::Instance().Player()) {
        Parameters["bucket"] = player->PlayerBucketRandomNum;
        Parameters["install"] = player->InstallDate.Format("dddd, dd MMMM yyyy");
        if (player->PlayerId >= 1) Parameters["playerId"] = player->PlayerId;
    } else if (const auto lastId = ParseInt(PlayerDataManager::GetLastLoadedPlayerID())) {
        Parameters["playerId"] = *lastId;
    }
    if (Cmd != "getServerTime") {
        Parameters["ts"] = static_cast<std::int64_t>(Utility::SecondsSince1970());
    }
    Parameters["_os"] = "android";
    Parameters["_v"] = Device().AppVersion;
}

// Run works on a copy, so a handler added afterwards misses that run. The owner must not be null.
void ServiceRequest::OnCompleted(const Object* owner, CompletedHandler handler) {
    handlers.emplace_back(owner->KeepAlive(std::move(handler)));
}

void ServiceRequest::Complete(const ServiceReply& reply) const {
    for (const auto& handler : handlers) handler(reply);
}

Task<ServiceReply> ServiceRequest::Run(bool sign, bool verify, std::chrono::seconds timeout) const {
    return Run(sign, verify, LiveOverride ? Settings::Get("LIVE_OVERRIDE_URL") : Service::GetUserService(), timeout);
}

// A plain function, so the copy is made during the call and then moved into Send. The request it
// was called on may therefore be a temporary, or change while the reply is pending.
Task<ServiceReply> ServiceRequest::Run(bool sign, bool verify, std::string url, std::chrono::seconds timeout) const {
    ServiceRequest request = *this;
    // Set before signing so that the signature covers it; `_sig` itself is added once the
    // signature has been computed.
    if (verify) request.Parameters["_signResponse"] = "1";
    if (sign) {
        const std::string signature = Protocol::Signature(Salt(), request.Parameters);
        request.Parameters["_sig"] = signature;
    }
    return Send(std::move(request), verify, std::move(url), timeout);
}

Task<ServiceReply> ServiceRequest::Send(ServiceRequest request, bool verify, std::string url,
                                        std::chrono::seconds timeout) {
    // With MaxRetryCount 2, the counts 0, 1 and 2 give at most three posts. A retry follows any
    // failed reply, not just a network error, and sends the same parameters with the same
    // signature.
    for (int retryCount = 0;; ++retryCount) {
        Service::Result result = co_await Service::PostRequest(url, request.Parameters, timeout, retryCount);
        const auto& settings = GameDataManager::Instance().NetworkSettings();
        const bool mayRetry = settings.AllowNetworkRetries && retryCount < settings.MaxRetryCount;
        const bool excludeError = result.ExcludeError;
        ServiceReply reply = co_await ValidResponseData(request.Cmd, verify, std::move(result));
        if (!reply.Succeeded()) {
            if (mayRetry) continue;
            if (!excludeError) Log::Error("[Service Request Error] Cmd {} failed.", request.Cmd);
        }
        request.Complete(reply);
        co_return reply;
    }
}

Task<> ServiceRequest::RunBatch(std::vector<std::optional<ServiceRequest>> requests, bool sign, bool verify,
                                bool liveOverride) {
    // Absent entries go first, so that index i names the same command in the requests and in the
    // results.
    std::erase(requests, std::nullopt);
    ServiceRequest batch("batchRequest");
    batch.LiveOverride = liveOverride;
    JsonArray members;
    for (const auto& request : requests) members.push_back(request->Parameters);
    batch.Parameters["requests"] = std::move(members);
    const auto sent = batch.Run(sign, verify);
    if (requests.empty()) co_return co_await NextFrame();

    const ServiceReply reply = co_await sent;
    const JsonArray& results = AsArray(Member(reply.Data(), "results"));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const ServiceRequest& member = *requests[i];
        if (member.handlers.empty()) continue;
        // A failed batch passes its error on here, and a result that is missing or no object
        // leaves Data empty; either way the member fails with NetworkErrorMessage.
        Service::Result result{.ErrorMessage = reply.Error};
        if (i < results.size() && results[i].is_object()) result.Data = results[i].get_object();
        // Members are not verified singly, because a signature demanded for the batch covers its
        // `data`, which holds the results. Each is awaited in turn, so an account popup for one
        // delays the handlers of the next.
        member.Complete(co_await ValidResponseData(member.Cmd, false, std::move(result)));
    }
}

bool ServiceRequest::ValidateAccountOnResponses() {
    return Global<ProtocolState>().ValidateAccountOnResponses;
}

void ServiceRequest::SetValidateAccountOnResponses(bool validate) {
    Global<ProtocolState>().ValidateAccountOnResponses = validate;
}

}  // namespace Halvery::Vantrel
