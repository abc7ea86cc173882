#include "backend/loopback_server.hpp"

#include <httplib.h>

#include "backend/backend.hpp"
#include "engine/core/codecs.hpp"

namespace Server {

namespace {

constexpr const char* Host = "127.0.0.1";
constexpr const char* AnyPath = ".*";
constexpr int PayloadTooLarge = 413;

Request WithoutBody(const httplib::Request& received) {
    return {.Method = received.method,
            .Target = received.target,
            .Headers = HeaderList(received.headers.begin(), received.headers.end())};
}

/// False when the body is unreadable or too large. It is counted as it arrives, since a chunked or compressed one
/// does not announce its size.
bool ReadBody(const httplib::Request& received, const httplib::ContentReader& read, Request& request) {
    const auto append = [&](const char* data, std::size_t size) {
        request.Body.append(data, size);
        return request.Body.size() <= MaxBodySize;
    };
    if (!received.has_header("Content-Length") && !received.has_header("Transfer-Encoding")) return true;
    if (!received.is_multipart_form_data()) return read(append);

    // The library hands over a form only in pieces; the back end takes it whole, as it does when called directly.
    const std::string boundary = Engine::NewGuid();
    const auto startPart = [&](const httplib::MultipartFormData& part) {
        const std::string head =
            fmt::format("\r\n--{}\r\nContent-Disposition: form-data; name=\"{}\"\r\n\r\n", boundary, part.name);
        return append(head.data(), head.size());
    };
    if (!read(startPart, append)) return false;
    request.Body += fmt::format("\r\n--{}--\r\n", boundary);
    request.Headers.emplace(request.Headers.begin(), "Content-Type", "multipart/form-data; boundary=" + boundary);
    return true;
}

void Send(Response response, httplib::Response& reply) {
    reply.status = response.Status;
    const std::string type(response.Header("Content-Type"));
    for (const auto& [name, value] : response.Headers) {
        if (name != "Content-Type") reply.set_header(name, value);
    }
    if (response.Body.empty()) return;

    // The library compresses a plain body for any client that accepts it, which over loopback only costs time.
    const std::size_t size = response.Body.size();
    reply.set_content_provider(
        size, type, [body = std::move(response.Body)](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return offset <= body.size() && length <= body.size() - offset && sink.write(body.data() + offset, length);
        });
}

}  // namespace

LoopbackServer::LoopbackServer(Backend& backend, int wantedPort)
    : server(std::make_unique<httplib::Server>()), port(wantedPort) {
    server->Get(AnyPath, [&backend](const httplib::Request& received, httplib::Response& reply) {
        Send(backend.Handle(WithoutBody(received)), reply);
    });
    const auto withBody = [&backend](const httplib::Request& received, httplib::Response& reply,
                                     const httplib::ContentReader& read) {
        Request request = WithoutBody(received);
        if (ReadBody(received, read, request)) return Send(backend.Handle(request), reply);
        if (request.Body.size() > MaxBodySize) reply.status = PayloadTooLarge;
        reply.set_content(reply.status == PayloadTooLarge ? "Request too large" : "Unreadable request", "text/plain");
    };
    server->Post(AnyPath, withBody);
    server->Put(AnyPath, withBody);
    server->Delete(AnyPath, withBody);

    server->set_payload_max_length(MaxBodySize);
    server->set_tcp_nodelay(true);
    // An idle connection would hold one of the few worker threads, and delay shutting down.
    server->set_keep_alive_max_count(1);
    server->set_keep_alive_timeout(1);

    // The library's own options would let a second server share the port unnoticed.
    const auto socket = std::make_shared<socket_t>();
    server->set_socket_options([socket](socket_t created) {
        const int on = 1;
        setsockopt(created, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        *socket = created;
    });
    port = wantedPort == 0 ? server->bind_to_any_port(Host) : server->bind_to_port(Host, wantedPort) ? wantedPort : -1;
    if (port < 0) throw std::runtime_error(fmt::format("Cannot listen on {}:{}", Host, wantedPort));
    // The game opens dozens of downloads at once; beyond the library's backlog of five, each would wait a second.
    ::listen(*socket, SOMAXCONN);

    listener = std::thread([this] { server->listen_after_bind(); });
    // Stopping a server that has not begun to run does nothing.
    while (!server->is_running()) std::this_thread::yield();
    preparer = std::jthread([&backend] { backend.Prepare(); });
}

LoopbackServer::~LoopbackServer() {
    server->stop();
    listener.join();
}

std::string LoopbackServer::Url() const {
    return fmt::format("http://{}:{}/", Host, port);
}

}  // namespace Server
