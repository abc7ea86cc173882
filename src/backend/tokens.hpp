#pragma once

#include <string>
#include <string_view>

#include "backend/context.hpp"

/// JSON Web Tokens, signed with HS256 under a key that is drawn once per install.
namespace Server::Tokens {

enum class Purpose { Session, PasswordChange };
enum class Verdict { Valid, Expired, Malformed, Forged, UnknownAccount };

struct Token {
    Verdict State = Verdict::Malformed;
    std::string Account;
    std::string Device;
};

/// The refusal of a token that was good until it expired.
struct ExpiredRefusal : Refusal {
    ExpiredRefusal() : Refusal("Unauthorized", Status::Unauthorized) {}
};

std::string Issue(Context& context, std::string_view account, std::string_view device,
                  Purpose purpose = Purpose::Session);
Token Check(Context& context, std::string_view jwt, Purpose purpose = Purpose::Session);
/// Refuses anything but a valid session token.
Token Require(Context& context, std::string_view jwt);

}  // namespace Server::Tokens
