#pragma once

#include <memory>
#include <string>
#include <thread>

#include "protocol/access.hpp"

namespace httplib {
class Server;
}

namespace Server {

class Backend;

/// Serves a back end over HTTP on 127.0.0.1, on threads of its own, for as long as it lives. It prepares the back end's
/// content as it starts, while the game it serves is still starting too.
///
/// Every program on the machine can reach the port, so only a request that carries the access key is answered; the
/// pages that the player's browser opens are the exception, and carry a token of their own. A client that sends its
/// request slowly is cut off, so that it cannot keep the others waiting.
class LoopbackServer {
public:
    /// Port 0 takes a free one. Throws `std::runtime_error` when the port cannot be had. The key defaults to a new one,
    /// which only this process knows.
    explicit LoopbackServer(Backend& backend, int port = 0, std::string accessKey = Protocol::NewAccessKey());
    ~LoopbackServer();

    /// The base address of every service, such as "http://127.0.0.1:7070/".
    std::string Url() const;
    /// What each request must carry in its `Protocol::AccessKeyHeader`.
    const std::string& AccessKey() const { return accessKey; }

private:
    std::string accessKey;
    std::unique_ptr<httplib::Server> server;
    int port;
    std::thread listener;
    std::jthread preparer;
};

}  // namespace Server
