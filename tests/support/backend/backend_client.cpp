/*
 * Signs JSON commands, sends them through a single transport function and reads the replies. The
 * other calls all end in Send, which turns a body that does not parse into null JSON instead of
 * failing. Command checks with non-fatal expectations, so a failed check marks the test and the
 * caller still gets a value.
 */
#include "support/backend/backend_client.hpp"

#include <gtest/gtest.h>

#include "engine/core/settings.hpp"
#include "protocol/signing.hpp"

namespace Server {

using namespace Engine;

// The lambda holds a reference, so the back end must outlive this client.
BackendClient::BackendClient(Backend& backend)
    : transport([&backend](const Request& request) { return backend.Handle(request); }) {}

Request BackendClient::SignedCommand(std::string_view name, JsonObject parameters) {
    parameters["cmd"] = name;
    // A `_v` passed by the caller survives `emplace`; `cmd`, `_signResponse` and `_sig` are
    // overwritten.
    parameters.emplace("_v", Settings::Get("APP_VERSION"));
    parameters["_signResponse"] = "1";
    // Computed from the object as it stands here, so a parameter has to be set above this line to
    // take part, and `_sig` itself does not.
    const std::string signature = Protocol::Signature(Settings::Get("SIGNING_SALT"), parameters);
    parameters["_sig"] = signature;
    return {.Method = "POST",
            .Target = "/server/UserService.php",
            .Headers = {{"Content-Type", "application/json"}},
            .Body = WriteJson(parameters)};
}

BackendClient::Reply BackendClient::Send(const Request& request) const {
    const Response response = transport(request);
    return {.Status = response.Status, .Body = ParseJson(response.Body).value_or(Json())};
}

BackendClient::Reply BackendClient::Rest(std::string method, std::string target, std::string_view jwt,
                                         const JsonObject& body) const {
    return Send({.Method = std::move(method),
                 .Target = std::move(target),
                 .Headers = {{"Content-Type", "application/json"}, {"Authorization", fmt::format("Bearer {}", jwt)}},
                 .Body = body.empty() ? "" : WriteJson(body)});
}

Json BackendClient::Command(std::string_view name, JsonObject parameters) const {
    const Reply reply = Send(SignedCommand(name, std::move(parameters)));
    EXPECT_EQ(reply.Text("_success"), "1") << name << ": " << reply.Text("_error");
    EXPECT_TRUE(FindMember(reply.Body, "data")) << name;
    EXPECT_EQ(reply.Text("_sig"), Protocol::ReplySignature(Settings::Get("SIGNING_SALT"), reply["data"])) << name;
    return reply["data"];
}

std::string BackendClient::ErrorOf(std::string_view name, JsonObject parameters) const {
    return Send(SignedCommand(name, std::move(parameters))).Text("_error");
}

BackendClient::Session BackendClient::NewPlayer(std::string_view device) const {
    const Reply tokens = Rest("POST", "/auth/Anonymous/Account", "", {{"DeviceId", device}});
    // The account reply is read for its tokens only; the player's id takes this second, signed
    // command.
    const Json player = Command("retrievePlayerIdFromToken", {{"token", tokens.Text("Jwt")}});
    return {.Jwt = tokens.Text("Jwt"),
            .RefreshToken = tokens.Text("RefreshToken"),
            .PlayerId = AsInt(Member(player, "id"))};
}

}  // namespace Server
