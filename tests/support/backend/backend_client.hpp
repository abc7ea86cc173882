#pragma once

#include <functional>
#include <string>

#include "backend/backend.hpp"
#include "engine/core/json.hpp"

namespace Server {

/// Speaks the protocol without the game: for testing the back end, and for playing someone else in a game's test.
class BackendClient {
public:
    struct Session {
        std::string Jwt;
        std::string RefreshToken;
        int PlayerId = 0;
    };

    struct Reply {
        int Status = 0;
        /// Null when the body is not JSON.
        Engine::Json Body;

        const Engine::Json& operator[](std::string_view name) const { return Engine::Member(Body, name); }
        std::string Text(std::string_view name) const { return Engine::AsText((*this)[name]); }
    };

    explicit BackendClient(Backend& backend);
    explicit BackendClient(std::function<Response(const Request&)> transport) : transport(std::move(transport)) {}

    static Request SignedCommand(std::string_view name, Engine::JsonObject parameters = {});

    Reply Send(const Request& request) const;
    Reply Rest(std::string method, std::string target, std::string_view jwt = {},
               const Engine::JsonObject& body = {}) const;
    /// The "data" of a command. Fails the test unless it succeeded with a good signature.
    Engine::Json Command(std::string_view name, Engine::JsonObject parameters = {}) const;
    /// The "_error" of a command; empty when it succeeded.
    std::string ErrorOf(std::string_view name, Engine::JsonObject parameters = {}) const;

    /// An anonymous account with its player, made for the device of that id.
    Session NewPlayer(std::string_view device = "device") const;

private:
    std::function<Response(const Request&)> transport;
};

}  // namespace Server
