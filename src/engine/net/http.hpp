#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/named_enum.hpp"
#include "engine/core/task.hpp"
#include "engine/platform/provided.hpp"

namespace Engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// Names match without regard to case.
std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name);

struct HttpRequest {
    static constexpr std::chrono::seconds DefaultTimeout{60};

    /// "GET", "HEAD", "POST", "PUT" or "DELETE".
    std::string Method = "GET";
    std::string Url;
    HttpHeaders Headers;
    std::string Body;
    /// Zero means DefaultTimeout: no request waits for ever.
    std::chrono::seconds Timeout{0};
    /// Cancelling aborts the transfer and makes the task throw `Cancelled`.
    CancellationToken Cancellation;
};

NAMED_ENUM(HttpResult, Success, ConnectionError, ProtocolError, DataProcessingError);

/// The texts of `HttpResponse::Error` that callers tell apart.
namespace HttpErrors {
inline constexpr char CannotResolveHost[] = "Cannot resolve destination host";
inline constexpr char CannotConnect[] = "Cannot connect to destination host";
inline constexpr char NoConnection[] = "No Internet Connection";
inline constexpr char Timeout[] = "Request timeout";
}  // namespace HttpErrors

struct HttpResponse {
    HttpResult Result = HttpResult::ConnectionError;
    /// 0 when no reply arrived.
    int Status = 0;
    /// Empty on success.
    std::string Error;
    HttpHeaders Headers;
    std::string Body;

    /// A status of 400 or more is a protocol error.
    static HttpResponse Answered(int status, std::string body = {}, HttpHeaders headers = {});
    static HttpResponse Unreachable(std::string error = HttpErrors::CannotConnect);

    bool Succeeded() const { return Result == HttpResult::Success; }
    std::optional<std::string> Header(std::string_view name) const { return FindHeader(Headers, name); }
};

/// Headers that the default client adds to every request whose address begins with `Address`, and to no other: how
/// the game proves itself to a back end that answers only its own clients. Set before the first request.
struct HttpCredentials {
    std::string Address;
    HttpHeaders Headers;

    bool Covers(std::string_view url) const { return !Address.empty() && url.starts_with(Address); }
};

inline HttpCredentials& DefaultHttpCredentials() {
    return Global<HttpCredentials>();
}

class HttpClient : public Object {
public:
    /// The client that uses the network.
    static std::shared_ptr<HttpClient> CreateDefault();

    /// Answers on a later frame. A failure is an answer too, never an exception.
    virtual Task<HttpResponse> Send(HttpRequest request) = 0;
};

/// Replace it with `Provide<HttpClient>(...)`.
inline HttpClient& Http() {
    return Provided<HttpClient>();
}

/// Builds a multipart/form-data body.
class MultipartForm {
public:
    MultipartForm();

    void AddField(std::string_view name, std::string_view text);
    void AddFile(std::string_view name, std::string_view fileName, std::string_view bytes);

    /// Carries the boundary between the parts.
    std::string ContentType() const;
    std::string Body() const;

private:
    std::string boundary;
    std::string parts;
};

}  // namespace Engine
