#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>

#include "backend/backend.hpp"
#include "backend/calendar.hpp"
#include "backend/content.hpp"
#include "backend/database.hpp"
#include "backend/rivals.hpp"
#include "engine/core/json.hpp"
#include "protocol/signing.hpp"

namespace Server {

using namespace Engine;

namespace Status {
inline constexpr int Ok = 200;
inline constexpr int BadRequest = 400;
inline constexpr int Unauthorized = 401;
inline constexpr int NotFound = 404;
inline constexpr int MethodNotAllowed = 405;
inline constexpr int Conflict = 409;
inline constexpr int PayloadTooLarge = 413;
inline constexpr int TooManyRequests = 429;
inline constexpr int InternalError = 500;
}  // namespace Status

/// Ends a request and undoes what it has changed. Each service words it in its own error envelope.
struct Refusal : std::runtime_error {
    explicit Refusal(const std::string& reason, int status = Status::BadRequest)
        : std::runtime_error(reason), HttpStatus(status) {}

    int HttpStatus;
};

/// What every service works with. One request holds it at a time.
class Context {
public:
    explicit Context(const BackendOptions& options);

    /// As lower-case hexadecimal digits; at most 32 bytes.
    std::string RandomHex(std::size_t bytes);
    std::string RandomUuid();
    std::uint64_t RandomSeed();

    Database Db;
    Content GameData;
    RivalDecks Rivals;
    const Protocol::SharedSecrets Secrets;
    /// Stands still for the length of a request.
    Time Now;
    /// When the pages that need no key signed in devices that no keyed request has named.
    std::deque<Time> UnknownDeviceSignIns;

private:
    std::optional<std::uint64_t> seed;
};

/// The members of a request. Those that must be there refuse the request when they are not.
class Fields {
public:
    explicit Fields(const Json& object) : object(object) {}

    const Json& operator[](std::string_view name) const { return Member(object, name); }
    bool Has(std::string_view name) const { return !(*this)[name].is_null(); }
    bool Flag(std::string_view name) const { return AsBool((*this)[name]); }
    std::string OptionalText(std::string_view name) const { return AsText((*this)[name]); }

    /// Never empty.
    std::string Text(std::string_view name) const;
    int Int(std::string_view name) const;

private:
    const Json& object;
};

/// Refuses a body that is not a JSON object.
Json ParseBody(const Request& request);

Response JsonResponse(const Json& body, int status = Status::Ok);
Response TextResponse(std::string text, int status = Status::Ok);

}  // namespace Server
