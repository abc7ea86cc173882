#pragma once

#include "engine/net/http.hpp"
#include "framework/namespaces.hpp"

namespace Server {

class Backend;

}  // namespace Server

namespace Halvery::Vantrel {

/// Hands requests straight to a back end in this process, which must outlive it. Each is answered on the next frame.
class InProcessHttpClient : public HttpClient {
public:
    /// While false, every request fails as it does without a network.
    bool Online = true;

    explicit InProcessHttpClient(Server::Backend& backend) : backend(backend) {}

    Task<HttpResponse> Send(HttpRequest request) override;

protected:
    virtual HttpResponse Answer(const HttpRequest& request);

private:
    Server::Backend& backend;
};

}  // namespace Halvery::Vantrel
