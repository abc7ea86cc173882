/*
 * Defines the inbox's wire data and the client that fetches and deletes it. `Initialize` stores
 * the token and base address, a request then returns a `WebResponseData`, and `ParseResponseData`
 * turns a successful body into a typed value. `RefreshConfig` swaps the configuration for later
 * requests without touching the initialized flag.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/date_time.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ordered_map.hpp"
#include "engine/core/task.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Services {

struct PlayerServiceMessage {
    int MessageID = 0;
    /// The addressee; see `InboxMessageModel::IsSystemMessage`.
    std::string PlayerID;
    std::string Sender;
    std::string Title;
    std::string Message;
    DateTime TimeCreated;
    DateTime TimeExpires;
    bool Deleted = false;
    std::string DeletedBy;
    /// A JSON array of rewards, or empty.
    std::string Payload;

    // The quoted names are the JSON keys, which differ from the members in places: `MessageID`
    // travels as "id".
    void Fields(auto& field) {
        field("id", MessageID);
        field("playerID", PlayerID);
        field("sender", Sender);
        field("title", Title);
        field("message", Message);
        field("timeCreated", TimeCreated);
        field("timeExpires", TimeExpires);
        field("deleted", Deleted);
        field("deletedBy", DeletedBy);
        field("payload", Payload);
    }
};

struct WebRequestData {
    std::string URL;
    std::string Method;
    std::string JwtToken;
    OrderedMap<std::string, std::string> Headers;
    // When empty, the request goes out with an empty body, not with an empty JSON object.
    JsonObject Body;
};

struct WebResponseData {
    std::string RawBody;
    std::string ErrorMessage;
    bool IsNetworkError = false;
    /// The HTTP status; 0 without an exchange.
    std::int64_t Code = 0;

    // All the conditions must hold: a 200 with an error message fails, and so does a default
    // response, whose code is 0.
    bool Successful() const { return Code >= 200 && Code <= 299 && !IsNetworkError && ErrorMessage.empty(); }
};

struct WebUtil {
    static constexpr const char* GET = "GET";
    static constexpr const char* POST = "POST";
    static constexpr const char* PUT = "PUT";
    static constexpr const char* DELETE = "DELETE";

    /// Sent with every request.
    static OrderedMap<std::string, std::string>& CommonHeaders();
    static Task<WebResponseData> MakeWebRequest(WebRequestData requestData);
    static std::string DictionaryToJson(const JsonObject& table) { return WriteJson(table); }
};

/// The client of the REST service that holds the inbox. Every failure is a response that is not successful.
class PlayerService {
public:
    static constexpr const char* LogTag = "[PlayerService]";

    struct ConfigInfo {
        std::string JwtToken;
        std::string BaseURL;
        // Requests are refused while this is false, even after `Initialize`.
        bool IsValid = false;
    };

    void Initialize(ConfigInfo configInfo);
    void RefreshConfig(ConfigInfo configInfo) { config = std::move(configInfo); }
    bool Initialized() const { return initialized; }

    Task<WebResponseData> RetrieveMessages() const;
    Task<WebResponseData> DeleteMessage(int messageId) const;

    // Needs a `T` that can be default constructed and read by `ReadInto`. None comes back for a
    // failed response, a body that is not JSON, a JSON null or a body that does not fit `T`; each
    // of these is logged.
    template <class T>
    static std::optional<T> ParseResponseData(const WebResponseData& responseData) {
        const std::string typeName = TypeName(typeid(T));
        if (!responseData.Successful()) {
            Log::Error("{} Can't parse response data to {}, the response was not successful.", LogTag, typeName);
            return std::nullopt;
        }
        // Set beforehand for a body that is well-formed JSON but null or of the wrong shape, where
        // parsing itself has not failed.
        std::string error = "The body is of another kind";
        const auto json = ParseJson(responseData.RawBody, &error);
        if (T value{}; json && !json->is_null() && ReadInto(*json, value)) return value;
        Log::Error("{} Error parsing response RawBody into {}.\nRawBody value: {}.\nError Message: {}.", LogTag,
                   typeName, responseData.RawBody, error);
        return std::nullopt;
    }

private:
    Task<WebResponseData> ProcessRequest(const char* method, const std::string& path) const;

    ConfigInfo config;
    bool initialized = false;
};

}  // namespace Halvery::Services
