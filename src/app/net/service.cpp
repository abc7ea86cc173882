/*
 * Sends requests to the game server and folds each outcome into one result. POST and PUT build a
 * request and pass through a shared upload step that waits, fills in the time-out and logs; a
 * plain request skips that step. All of them meet in one exchange, which times the request and
 * hands the response to ReadResponse. The content type of the request decides whether the reply is
 * parsed as JSON.
 */
#include "app/net/service.hpp"

#include "app/config/app_info.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/net/http.hpp"

namespace Halvery::Vantrel {

namespace {

constexpr Seconds LongRequest{10};
constexpr const char* JsonContentType = "application/json";

const SettingsData& NetworkSettings() {
    return GameDataManager::Instance().NetworkSettings();
}

// Status 0 means that no HTTP status arrived, so a reply such as 500 is not excluded. A configured
// list replaces the defaults instead of adding to them; an empty one excludes nothing.
bool IsExcluded(const HttpResponse& response) {
    static const std::vector<std::string> defaults{HttpErrors::CannotResolveHost, HttpErrors::NoConnection};
    const auto& configured = NetworkSettings().ExcludedNetworkErrors;
    return response.Status == 0 && std::ranges::count(configured ? *configured : defaults, response.Error) > 0;
}

// Looks only at the query string, so a command sent just in a POST body is not reported. A URL
// ending in "?cmd=ping" that took 12 seconds logs ping and 12; one that took 9.9 seconds logs
// nothing.
void LogLongRequest(std::string_view url, Seconds elapsed) {
    const auto query = url.find('?');
    if (elapsed < LongRequest || query == std::string_view::npos) return;
    for (const auto& parameter : Split(url.substr(query + 1), '&')) {
        if (const auto parts = Split(parameter, '='); parts.size() == 2 && parts[0] == "cmd") {
            return Log::Warning("[Service] Long Request! cmd = {}, seconds = {}", parts[1],
                                static_cast<float>(elapsed.count()));
        }
    }
}

// A JSON null sets neither Data nor ErrorMessage, so callers must not take an empty error as proof
// that Data is there. A reply such as [1] parses but is still reported as an error.
void ParseReply(Service::Result& result) {
    std::string parseError;
    auto json = ParseJson(result.ResponseText, &parseError);
    if (json && json->is_object()) {
        result.Data = std::move(json->get_object());
    } else if (!json || !json->is_null()) {
        result.ErrorMessage = "Invalid JSON response; " + (json ? "The reply is not an object" : parseError);
    }
}

Task<Service::Result> Exchange(HttpRequest request) {
    const Stopwatch stopwatch;
    // The request is not moved from, because its URL and headers are read again after the reply.
    HttpResponse response = co_await Http().Send(request);
    LogLongRequest(request.Url, stopwatch.Elapsed());

    co_return Service::ReadResponse(std::move(response),
                                    FindHeader(request.Headers, "Content-Type") == JsonContentType);
}

// The parameters are taken by value, since the coroutine suspends before using them and the
// callers' temporaries are gone by then.
Task<Service::Result> Upload(HttpRequest request, std::string command, int retryCount) {
    // The wait grows linearly: a RetryDelay of 2 and a retryCount of 3 give 6 seconds. A first
    // attempt only waits for the next frame.
    co_await (retryCount > 0 ? Delay(Seconds(NetworkSettings().RetryDelay * retryCount)) : NextFrame());
    if (request.Timeout == std::chrono::seconds::zero())
        request.Timeout = std::chrono::seconds(NetworkSettings().ServiceRequestTimeout);
    Log::Info("[Service {} Request] URL: {}, cmd: {}, retryCount: {}{}", request.Method, request.Url, command,
              retryCount, TimeManager::Instance().LogSuffix());
    co_return co_await Exchange(std::move(request));
}

}  // namespace

// The path is appended without a separator, so the configured server URL has to end with a slash.
std::string Service::GetUserService() {
    return AppInfo::ServerUrl() + "server/UserService.php";
}

Task<Service::Result> Service::PostRequest(std::string url, JsonObject postData, std::chrono::seconds timeout,
                                           int retryCount) {
    return Upload({.Method = "POST",
                   .Url = std::move(url),
                   .Headers = {{"Content-Type", JsonContentType}},
                   .Body = WriteJson(postData),
                   .Timeout = timeout},
                  AsText(Member(postData, "cmd"), "No Command"), retryCount);
}

Task<Service::Result> Service::PutRequest(std::string url, std::vector<FormField> form, std::chrono::seconds timeout,
                                          int retryCount) {
    MultipartForm multipart;
    for (const auto& field : form) {
        if (field.IsFile) {
            multipart.AddFile(field.Name, field.Name, field.Value);
        } else {
            multipart.AddField(field.Name, field.Value);
        }
    }
    // The content type must come from the same form as the body, because it names the boundary
    // between the parts. As it is not the JSON type, the reply is left unparsed in ResponseText.
    return Upload({.Method = "PUT",
                   .Url = std::move(url),
                   .Headers = {{"Content-Type", multipart.ContentType()}},
                   .Body = multipart.Body(),
                   .Timeout = timeout},
                  "", retryCount);
}

// The body is kept even for a failure, so callers can inspect it. A successful status with an
// empty body still counts as an error, whatever the request type.
Service::Result Service::ReadResponse(HttpResponse response, bool isJsonRequest) {
    Result result{.ResponseText = std::move(response.Body)};
    if (!response.Succeeded()) {
        result.ErrorMessage =
            fmt::format("Result: {} - Error: {} (Code: {})", response.Result, response.Error, response.Status);
        result.ExcludeError = IsExcluded(response);
    } else if (result.ResponseText.empty()) {
        result.ErrorMessage = "Empty response";
    } else if (isJsonRequest) {
        ParseReply(result);
    }
    return result;
}

// The time-out is passed on as given: zero is not replaced by the settings' value here.
Task<Service::Result> Service::Request(std::string url, std::chrono::seconds timeout) {
    return Exchange({.Url = std::move(url), .Timeout = timeout});
}

}  // namespace Halvery::Vantrel
