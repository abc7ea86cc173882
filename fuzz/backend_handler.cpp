#include <cstddef>
#include <cstdint>

#include "engine/core/settings.hpp"
#include "protocol/signing.hpp"
#include "support/backend/backend_client.hpp"

// One request a run, as "METHOD TARGET\nHeader: value\n...\n\nbody", sent by a player who has signed in. A body that
// is a JSON object without a signature is signed, as the game signs its commands, so that the commands are reached.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Server::Backend backend({.Seed = 1});
    static const std::string token = Server::BackendClient(backend).NewPlayer().Jwt;

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t headEnd = std::min(input.find("\n\n"), input.size());
    const std::string_view head = input.substr(0, headEnd);
    Server::Request request{.Headers = {{"Authorization", "Bearer " + token}},
                            .Body = std::string(input.substr(std::min(headEnd + 2, input.size())))};
    std::size_t lineStart = 0;
    for (int line = 0; lineStart <= head.size(); ++line) {
        const std::size_t lineEnd = std::min(head.find('\n', lineStart), head.size());
        const std::string_view text = head.substr(lineStart, lineEnd - lineStart);
        const std::size_t cut = text.find(line == 0 ? ' ' : ':');
        if (cut != std::string_view::npos && line == 0) {
            request.Method = text.substr(0, cut);
            request.Target = text.substr(cut + 1);
        } else if (cut != std::string_view::npos) {
            request.Headers.emplace_back(text.substr(0, cut), text.substr(cut + 1));
        }
        lineStart = lineEnd + 1;
    }
    if (auto body = Engine::ParseJson(request.Body); body && body->is_object() && !body->as_object().contains("_sig")) {
        Engine::JsonObject& parameters = body->as_object();
        parameters["_sig"] = Protocol::Signature(Engine::Settings::Get("SIGNING_SALT"), parameters);
        request.Body = Engine::WriteJson(parameters);
    }
    const Server::Response response = backend.Handle(request);
    if (response.Status < 100 || response.Status > 599) __builtin_trap();
    return 0;
}
