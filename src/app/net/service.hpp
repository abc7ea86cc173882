#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/task.hpp"
#include "framework/namespaces.hpp"

namespace Engine {

struct HttpResponse;

}  // namespace Engine

namespace Halvery::Vantrel {

/// The HTTP transport to the game server. It neither retries nor throws: every outcome is one result.
class Service {
public:
    struct Result {
        /// The reply to a JSON request, when it arrived and is an object.
        std::optional<JsonObject> Data;
        /// Empty after a success.
        std::string ErrorMessage;
        std::string ResponseText;
        /// The failure is an everyday one, such as having no connection, and not worth an error in the log.
        bool ExcludeError = false;
    };

    struct FormField {
        std::string Name;
        std::string Value;
        bool IsFile = false;
    };

    /// The command endpoint.
    static std::string GetUserService();

    /// Both wait the retry delay `retryCount` times before sending. A time-out of 0 is that of the settings.
    static Task<Result> PostRequest(std::string url, JsonObject postData, std::chrono::seconds timeout = {},
                                    int retryCount = 0);
    static Task<Result> PutRequest(std::string url, std::vector<FormField> form, std::chrono::seconds timeout = {},
                                   int retryCount = 0);
    /// A plain GET, whose reply is not parsed.
    static Task<Result> Request(std::string url, std::chrono::seconds timeout);

    /// The result of a response that has arrived. Its body is parsed when the request asked for JSON.
    static Result ReadResponse(HttpResponse response, bool isJsonRequest);
};

}  // namespace Halvery::Vantrel
