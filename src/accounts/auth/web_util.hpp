#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounts/auth/namespaces.hpp"
#include "engine/core/json.hpp"
#include "engine/core/ordered_map.hpp"
#include "engine/core/task.hpp"

namespace Halvery::Authentication::Util {

using Headers = OrderedMap<std::string, std::string>;

/// The outcome of one request.
struct WebResponse {
    std::string RawBody;
    /// Empty when the reply is not a JSON object.
    JsonObject Body;
    std::string ErrorMessage;
    std::vector<std::string> ErrorDetails;
    bool IsNetworkError = false;
    bool IsAuthTokenExpired = false;

    bool IsError() const { return IsNetworkError || !ErrorMessage.empty(); }
    std::string ToString() const { return WriteJson(Body); }
};

/// The member with exactly that name, when it is a text.
std::string TextOf(const JsonObject& body, std::string_view key);
/// A JSON null for the empty text.
Json TextOrNull(const std::string& text);

struct UrlParts {
    /// The scheme and the authority, without the scheme's default port.
    std::string Origin;
    /// At least "/".
    std::string Path;

    static std::optional<UrlParts> Parse(std::string_view url);
};

namespace WebUtil {

inline constexpr char HeaderHalveryOrigin[] = "X-Halvery-Origin";

/// Sent with every request.
Headers& CommonHeaders();
std::string DictionaryToJson(const JsonObject& dictionary);
/// Never retries, and never fails for HTTP or network reasons.
Task<WebResponse> MakeWebRequest(std::string url, std::string method, Headers headers = {}, JsonObject body = {});
/// In the system browser. An empty address does nothing.
void OpenUrl(std::string_view url);

}  // namespace WebUtil

/// The request helpers.
namespace Extensions {

JsonObject AddCommonAuthenticationBodyFields(JsonObject body, const std::string& analyticsId);
/// An empty text stands for none.
void AddIfValueIsNotNull(JsonObject& body, std::string_view key, const std::string& value);
/// Leaves a blank key or value out. The value goes as it is: a caller escapes what needs it.
void AppendQueryParam(std::string& query, std::string_view key, std::string_view value);
void AppendCommonAuthenticationQueryParams(std::string& query, const std::string& analyticsId);

}  // namespace Extensions

using namespace Extensions;

}  // namespace Halvery::Authentication::Util
