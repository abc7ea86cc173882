#pragma once

#include "engine/net/http.hpp"
#include "support/backend/faulty_link.hpp"

namespace Halvery::Vantrel {

/// Sends the game's requests through a faulty link: `Provide<HttpClient>(client)`, then `client->Link.Inject(...)`.
class FaultyHttpClient : public Engine::HttpClient {
public:
    explicit FaultyHttpClient(Server::Backend& backend) : Link(backend) {}

    /// A lost request or reply fails at once. A delay as long as the request's time-out makes it time out.
    Engine::Task<Engine::HttpResponse> Send(Engine::HttpRequest request) override;

    Server::FaultyLink Link;
};

}  // namespace Halvery::Vantrel
