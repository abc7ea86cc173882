#include "accounts/auth/web_util.hpp"

#include "accounts/auth/authentication_service.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/net/http.hpp"
#include "engine/platform/browser.hpp"

namespace Halvery::Authentication::Util {
namespace {

struct Transport {
    Headers CommonHeaders;
};

struct ErrorTemplate {
    std::string Error;
    std::string Errors;
    std::vector<std::string> ErrorDetails;
    bool IsAuthTokenExpired = false;

    void Fields(auto& field) {
        field("Error", Error);
        field("errors", Errors);
        field("ErrorDetails", ErrorDetails);
        field("expired", IsAuthTokenExpired);
    }
};

WebResponse ReadReply(const HttpResponse& reply) {
    WebResponse response{.RawBody = reply.Body};
    if (reply.Status >= 400) response.ErrorMessage = reply.Body;
    std::string failure = "the reply is not a JSON object";
    const std::optional<Json> json = ParseJson(reply.Body, &failure);
    ErrorTemplate envelope;
    JsonErrors envelopeErrors;
    const bool readable = json && json->is_object() &&
                          JsonReader(&envelopeErrors, JsonReader::Logging::Off).Read(*json, envelope) &&
                          envelopeErrors.empty();
    if (!readable) {
        if (!envelopeErrors.empty()) failure = envelopeErrors.front();
        Log::Error("Failed to parse json response due to exception: {}", failure);
        response.ErrorMessage = "Unrecognized response format: " + reply.Body;
        return response;
    }
    response.Body = json->get_object();
    if (!envelope.Error.empty()) {
        response.ErrorMessage = envelope.Error;
    } else if (!envelope.Errors.empty()) {
        response.ErrorMessage = envelope.Errors;
    }
    response.ErrorDetails = envelope.ErrorDetails;
    response.IsAuthTokenExpired = envelope.IsAuthTokenExpired;
    return response;
}

}  // namespace

std::string TextOf(const JsonObject& body, std::string_view key) {
    const Json* member = body.if_contains(key);
    return member && member->is_string() ? AsText(*member) : std::string();
}

Json TextOrNull(const std::string& text) {
    return text.empty() ? Json() : Json(text);
}

std::optional<UrlParts> UrlParts::Parse(std::string_view url) {
    constexpr std::string_view SchemeEnd = "://";
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t schemeLength = url.find(SchemeEnd);
    if (schemeLength == 0 || schemeLength == url.npos) return std::nullopt;

    const std::size_t authorityStart = schemeLength + SchemeEnd.size();
    const std::size_t pathStart = url.find('/', authorityStart);
    std::string origin = ToLower(url.substr(0, pathStart));
    if (origin.size() == authorityStart || Contains(origin, ' ')) return std::nullopt;

    const std::string_view defaultPort = origin.starts_with("https:") ? ":443" : ":80";
    if (origin.ends_with(defaultPort)) origin.resize(origin.size() - defaultPort.size());
    return UrlParts{origin, std::string(pathStart == url.npos ? "/" : url.substr(pathStart))};
}

Headers& WebUtil::CommonHeaders() {
    return Global<Transport>().CommonHeaders;
}

Task<WebResponse> WebUtil::MakeWebRequest(std::string url, std::string method, Headers headers, JsonObject body) {
    Headers all;
    all["Content-Type"] = "application/json";
    for (const auto& [name, value] : CommonHeaders()) all[name] = value;
    for (const auto& [name, value] : headers) all[name] = value;

    HttpRequest request{.Method = std::move(method), .Url = std::move(url), .Headers = {all.begin(), all.end()}};
    if (!body.empty()) request.Body = DictionaryToJson(body);

    const HttpResponse reply = co_await Http().Send(std::move(request));
    if (reply.Result != HttpResult::ConnectionError) co_return ReadReply(reply);
    Log::Error("Network Error: {}", reply.Error);
    co_return WebResponse{.ErrorMessage = reply.Error, .IsNetworkError = true};
}

void WebUtil::OpenUrl(std::string_view url) {
    Engine::OpenUrl(url);
}

std::string WebUtil::DictionaryToJson(const JsonObject& dictionary) {
    return dictionary.empty() ? "{}" : WriteJson(dictionary);
}

void Extensions::AddIfValueIsNotNull(JsonObject& body, std::string_view key, const std::string& value) {
    if (!value.empty()) body[key] = value;
}

JsonObject Extensions::AddCommonAuthenticationBodyFields(JsonObject body, const std::string& analyticsId) {
    body["DeviceId"] = AuthenticationService::GetDeviceId();
    body["AnalyticsId"] = TextOrNull(analyticsId);
    return body;
}

void Extensions::AppendQueryParam(std::string& query, std::string_view key, std::string_view value) {
    if (IsBlank(key) || IsBlank(value)) return;
    query += fmt::format("{}{}={}", query.empty() ? "" : "&", key, value);
}

void Extensions::AppendCommonAuthenticationQueryParams(std::string& query, const std::string& analyticsId) {
    AppendQueryParam(query, "DeviceId", AuthenticationService::GetDeviceId());
    AppendQueryParam(query, "AnalyticsId", analyticsId);
}

}  // namespace Halvery::Authentication::Util
