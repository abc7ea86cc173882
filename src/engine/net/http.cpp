/*
 * Turns the outcome of a request into an `HttpResponse`, looks up headers, and assembles multipart
 * form bodies as text. A form collects its finished parts in one string, and all of them share the
 * boundary chosen when it was made.
 */
#include "engine/net/http.hpp"

#include "engine/core/codecs.hpp"
#include "engine/core/text.hpp"

namespace Engine {
namespace {

std::string_view ReasonPhrase(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 409: return "Conflict";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        // Other codes still give a complete message: 418 becomes "HTTP/1.1 418 Error".
        default: return "Error";
    }
}

}  // namespace

std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        // The first match wins when a name is repeated.
        if (EqualsIgnoreCase(key, name)) return value;
    }
    return std::nullopt;
}

HttpResponse HttpResponse::Answered(int status, std::string body, HttpHeaders headers) {
    // Everything below 400 succeeds, so a redirect that was not followed, such as a 302, counts as
    // a success.
    const bool refused = status >= 400;
    return {.Result = refused ? HttpResult::ProtocolError : HttpResult::Success,
            .Status = status,
            .Error = refused ? fmt::format("HTTP/1.1 {} {}", status, ReasonPhrase(status)) : "",
            .Headers = std::move(headers),
            .Body = std::move(body)};
}

HttpResponse HttpResponse::Unreachable(std::string error) {
    return {.Result = HttpResult::ConnectionError, .Error = std::move(error)};
}

// 20 random bytes give 40 hex digits, too many to turn up in a part's contents by chance.
MultipartForm::MultipartForm() : boundary(HexEncode(SecureRandomBytes(20))) {}

void MultipartForm::AddField(std::string_view name, std::string_view text) {
    parts += fmt::format(
        "--{}\r\nContent-Disposition: form-data; name=\"{}\"\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n{}\r\n",
        boundary, UrlEscape(name), text);
}

void MultipartForm::AddFile(std::string_view name, std::string_view fileName, std::string_view bytes) {
    // The names are escaped because they stand inside quotes in a header line. The bytes go in
    // unchanged.
    parts += fmt::format(
        "--{}\r\nContent-Disposition: form-data; name=\"{}\"; filename=\"{}\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n{}\r\n",
        boundary, UrlEscape(name), UrlEscape(fileName), bytes);
}

std::string MultipartForm::ContentType() const {
    return "multipart/form-data; boundary=" + boundary;
}

std::string MultipartForm::Body() const {
    // The closing boundary is added to the result and not to `parts`, so more parts may follow a
    // call.
    return fmt::format("{}--{}--\r\n", parts, boundary);
}

}  // namespace Engine
