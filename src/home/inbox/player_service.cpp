/*
 * Sends the inbox's REST calls and turns what comes back, or goes wrong, into a `WebResponseData`.
 * `PlayerService` builds the address and checks its configuration, `SendAndLog` catches exceptions
 * and logs the outcome, and `WebUtil` builds the headers and runs the HTTP exchange. `Initialize`
 * has to come before the first request, or the request is answered with an error and not sent.
 */
#include "home/inbox/player_service.hpp"

#include "app/data/game_data_manager.hpp"
#include "engine/core/global.hpp"
#include "engine/core/text.hpp"
#include "engine/net/http.hpp"

namespace Halvery::Services {
namespace {

struct CommonHeaderTable {
    OrderedMap<std::string, std::string> Headers;
};

// Later tables win: a common header replaces a default of the same name, and a request's own
// header replaces both. Names are compared without case, so a common "content-type" removes
// "Content-Type" rather than being sent beside it.
HttpHeaders HeadersOf(const WebRequestData& request) {
    HttpHeaders headers{{"Content-Type", "application/json"}, {"Authorization", "Bearer " + request.JwtToken}};
    for (const auto* table : {&std::as_const(WebUtil::CommonHeaders()), &request.Headers}) {
        for (const auto& [name, value] : *table) {
            std::erase_if(headers, [&](const auto& header) { return EqualsIgnoreCase(header.first, name); });
            headers.emplace_back(name, value);
        }
    }
    return headers;
}

Task<WebResponseData> SendAndLog(WebRequestData request) {
    WebResponseData response;
    try {
        response = co_await WebUtil::MakeWebRequest(std::move(request));
    } catch (const std::exception& failure) {
        // The code stays 0 here, so the response counts as failed whatever the message says.
        response.ErrorMessage = failure.what();
    }
    if (response.Successful()) {
        Log::Info("{} Response Successful: Code {}. Body {}", PlayerService::LogTag, response.Code, response.RawBody);
    } else {
        response.RawBody = response.ErrorMessage;
        Log::Error("{} Response Error. Code {}: {}", PlayerService::LogTag, response.Code, response.ErrorMessage);
    }
    co_return response;
}

}  // namespace

OrderedMap<std::string, std::string>& WebUtil::CommonHeaders() {
    return Global<CommonHeaderTable>().Headers;
}

Task<WebResponseData> WebUtil::MakeWebRequest(WebRequestData requestData) {
    const HttpResponse reply = co_await Http().Send(
        {.Method = requestData.Method,
         .Url = requestData.URL,
         .Headers = HeadersOf(requestData),
         .Body = requestData.Body.empty() ? "" : DictionaryToJson(requestData.Body),
         .Timeout = std::chrono::seconds(GameDataManager::Instance().NetworkSettings().ServiceRequestTimeout)});
    // A connection error sets `IsNetworkError`, so it fails even if a status came with it; a
    // protocol error keeps its status and hands the body on as the error message.
    if (reply.Result == HttpResult::ConnectionError) {
        Log::Warning("Network Error: {}", reply.Error);
        co_return {.ErrorMessage = reply.Error, .IsNetworkError = true, .Code = reply.Status};
    }
    co_return {.RawBody = reply.Body,
               .ErrorMessage = reply.Result == HttpResult::ProtocolError ? reply.Body : "",
               .Code = reply.Status};
}

void PlayerService::Initialize(ConfigInfo configInfo) {
    RefreshConfig(std::move(configInfo));
    initialized = true;
}

Task<WebResponseData> PlayerService::RetrieveMessages() const {
    return ProcessRequest(WebUtil::GET, "/Inbox");
}

Task<WebResponseData> PlayerService::DeleteMessage(int messageId) const {
    return ProcessRequest(WebUtil::DELETE, fmt::format("/Inbox?messageId={}", messageId));
}

// A base of "host/api" gives "host/api/Inbox". An unusable configuration yields a finished
// response with code 0, which `Successful` rejects.
Task<WebResponseData> PlayerService::ProcessRequest(const char* method, const std::string& path) const {
    const std::string url = config.BaseURL + path;
    if (initialized && config.IsValid) return SendAndLog({.URL = url, .Method = method, .JwtToken = config.JwtToken});
    const std::string reason = initialized ? "Config Info Invalid" : "Player Service not initialized";
    Log::Error("{} {}. Ignoring Request {}", LogTag, reason, url);
    return Finished(WebResponseData{.RawBody = reason, .ErrorMessage = reason});
}

}  // namespace Halvery::Services
