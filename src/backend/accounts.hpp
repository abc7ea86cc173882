#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backend/context.hpp"

// What the two halves of the authentication service share.
namespace Server::Auth {

/// Someone whom a login provider has vouched for.
struct Identity {
    std::string Provider;
    std::string Subject;
    std::string Email;
};

/// What a browser or mail flow leaves for the game to fetch with its callback token.
struct Callback {
    std::string Account;
    std::string Device;
    bool ForPassword = false;
    std::string Error;
};

std::string CreateAccount(Context& context, std::string_view analyticsId);
std::optional<std::string> AccountOf(Context& context, const Identity& identity);
/// False when the identity belongs to another account, or the account has another one of that provider.
bool AddProvider(Context& context, std::string_view account, const Identity& identity);
/// Answers a new "Jwt" and "RefreshToken" for the request's device.
Response SignIn(Context& context, std::string_view account, const Identity& identity, const Fields& fields);
void CompleteCallback(Context& context, std::string_view token, const Callback& callback);
/// Secrets that grant access are stored only in this form.
std::string DigestOf(std::string_view secret);

Response LoginWithEmail(Context& context, const Fields& fields);
void LinkEmail(Context& context, std::string_view account, const Fields& fields);

}  // namespace Server::Auth
