#pragma once

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace Server {

class Backend;

/// Serves a back end over HTTP on 127.0.0.1, on threads of its own, for as long as it lives. It prepares the back end's
/// content as it starts, while the game it serves is still starting too.
class LoopbackServer {
public:
    /// Port 0 takes a free one. Throws `std::runtime_error` when the port cannot be had.
    explicit LoopbackServer(Backend& backend, int port = 0);
    ~LoopbackServer();

    /// The base address of every service, such as "http://127.0.0.1:7070/".
    std::string Url() const;

private:
    std::unique_ptr<httplib::Server> server;
    int port;
    std::thread listener;
    std::jthread preparer;
};

}  // namespace Server
