#include "backend/loopback_server.hpp"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>

#include <httplib.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "backend/backend.hpp"
#include "engine/core/codecs.hpp"

namespace Server {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr const char* Host = "127.0.0.1";
constexpr const char* AnyPath = ".*";
constexpr int Forbidden = 403;
constexpr int PayloadTooLarge = 413;

/// A connection that sends nothing for this long is closed.
constexpr auto IdleTime = std::chrono::seconds(1);
/// The whole request, headers and body, must arrive within this time. Over loopback the largest body takes a
/// fraction of it.
constexpr auto ReceiveTime = std::chrono::seconds(5);
/// The whole reply must be taken within this time, which the largest download over loopback needs a fraction of.
constexpr auto SendTime = std::chrono::seconds(30);
/// A slow client holds one of them once its headers are in, until its time is up; the game itself opens dozens of
/// downloads at once.
constexpr std::size_t Workers = 32;
/// Connections whose headers are still on their way; beyond this, the one that has waited longest goes. The game's own
/// send theirs as they connect.
constexpr std::size_t MostWaiting = 256;
/// Headers larger than this are refused before a worker reads them.
constexpr std::size_t MostHeaderBytes = 1 << 20;

/// A connection whose reading and writing each end at a deadline, however the client trickles its bytes. What was
/// received before it began is read first.
class DeadlineStream final : public httplib::Stream {
public:
    DeadlineStream(socket_t descriptor, std::string received, SteadyClock::time_point arrived)
        : descriptor(descriptor), received(std::move(received)), receiveBy(arrived + ReceiveTime) {}

    bool is_readable() const override { return taken < received.size() || Await(POLLIN, receiveBy); }

    bool is_writable() const override {
        if (!sendBy) sendBy = SteadyClock::now() + SendTime;
        return Await(POLLOUT, *sendBy);
    }

    ssize_t read(char* bytes, size_t size) override {
        if (taken < received.size()) {
            const std::size_t count = std::min(size, received.size() - taken);
            std::memcpy(bytes, received.data() + taken, count);
            taken += count;
            return static_cast<ssize_t>(count);
        }
        if (next == end) {
            if (!is_readable()) return -1;
            const ssize_t count = Retried([&] { return recv(descriptor, buffer.data(), buffer.size(), 0); });
            if (count <= 0) return count;
            next = 0;
            end = static_cast<std::size_t>(count);
        }
        const std::size_t count = std::min(size, end - next);
        std::memcpy(bytes, buffer.data() + next, count);
        next += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* bytes, size_t size) override {
        if (!is_writable()) return -1;
        return Retried([&] { return send(descriptor, bytes, size, MSG_NOSIGNAL); });
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Describe(getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Describe(getsockname, ip, port); }
    socket_t socket() const override { return descriptor; }

private:
    bool Await(short events, SteadyClock::time_point deadline) const {
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
            if (left.count() <= 0) return false;
            pollfd watched{.fd = descriptor, .events = events, .revents = 0};
            const int ready = poll(&watched, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            return ready > 0 && (watched.revents & (events | POLLHUP | POLLERR)) != 0;
        }
    }

    static ssize_t Retried(const auto& call) {
        ssize_t result = 0;
        do result = call();
        while (result < 0 && errno == EINTR);
        return result;
    }

    void Describe(int (*name)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        std::array<char, NI_MAXHOST> host{};
        std::array<char, NI_MAXSERV> service{};
        if (name(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host.data(), host.size(), service.data(),
                        service.size(), NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
            return;
        }
        ip = host.data();
        port = std::atoi(service.data());
    }

    socket_t descriptor;
    std::string received;
    std::size_t taken = 0;
    SteadyClock::time_point receiveBy;
    mutable std::optional<SteadyClock::time_point> sendBy;
    std::array<char, 4096> buffer{};
    std::size_t next = 0, end = 0;
};

bool HasWholeHeaders(std::string_view received) {
    // A request in bare line feeds goes on too, to be refused by the reader.
    return received.find("\r\n\r\n") != std::string_view::npos || received.find("\n\n") != std::string_view::npos;
}

void Hangup(socket_t descriptor) {
    shutdown(descriptor, SHUT_RDWR);
    close(descriptor);
}

/// Holds each new connection until its request's headers are in, all of them on one thread of its own, so that a
/// client that sends them slowly, or never, keeps no worker from the others.
class Reception {
public:
    using Handover = std::function<void(socket_t, std::string received, SteadyClock::time_point arrived)>;

    explicit Reception(Handover handover)
        : handover(std::move(handover)), wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), thread([this] { Run(); }) {}

    ~Reception() {
        {
            const std::scoped_lock lock(mutex);
            isStopping = true;
        }
        Wake();
        thread.join();
        for (const Waiting& each : waiting) Hangup(each.Descriptor);
        for (const socket_t each : admitted) Hangup(each);
        close(wake);
    }

    /// From any thread.
    void Admit(socket_t descriptor) {
        {
            const std::scoped_lock lock(mutex);
            admitted.push_back(descriptor);
        }
        Wake();
    }

private:
    struct Waiting {
        socket_t Descriptor;
        SteadyClock::time_point Arrived;
        std::string Received;

        /// Until the first byte, an idle connection's time; then the whole request's.
        SteadyClock::time_point Deadline() const { return Arrived + (Received.empty() ? IdleTime : ReceiveTime); }
    };

    void Wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
    }

    void Run() {
        std::vector<pollfd> watched;
        for (;;) {
            if (!TakeAdmitted()) return;
            watched.assign(1, pollfd{.fd = wake, .events = POLLIN, .revents = 0});
            auto soonest = SteadyClock::time_point::max();
            for (const Waiting& each : waiting) {
                watched.push_back({.fd = each.Descriptor, .events = POLLIN, .revents = 0});
                soonest = std::min(soonest, each.Deadline());
            }
            const auto left =
                waiting.empty()
                    ? -1
                    : std::max<long>(
                          0, std::chrono::ceil<std::chrono::milliseconds>(soonest - SteadyClock::now()).count());
            if (poll(watched.data(), watched.size(), static_cast<int>(left)) < 0 && errno != EINTR) continue;
            if (watched.front().revents != 0) {
                std::uint64_t count = 0;
                [[maybe_unused]] const ssize_t read = ::read(wake, &count, sizeof count);
            }
            std::vector<Waiting> still;
            const auto now = SteadyClock::now();
            for (std::size_t i = 0; i < waiting.size(); ++i) {
                Waiting& each = waiting[i];
                // A client may stop sending once its request is out, and still wait for the answer.
                const bool hasGone = watched[i + 1].revents != 0 && !Receive(each);
                if (HasWholeHeaders(each.Received)) {
                    handover(each.Descriptor, std::move(each.Received), each.Arrived);
                } else if (hasGone || each.Deadline() <= now) {
                    Hangup(each.Descriptor);
                } else if (each.Received.size() > MostHeaderBytes) {
                    Refuse(each.Descriptor);
                } else {
                    still.push_back(std::move(each));
                }
            }
            waiting = std::move(still);
        }
    }

    /// False once the client has gone.
    static bool Receive(Waiting& connection) {
        std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t count = recv(connection.Descriptor, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (count > 0) {
                connection.Received.append(buffer.data(), static_cast<std::size_t>(count));
                if (connection.Received.size() > MostHeaderBytes) return true;
                continue;
            }
            if (count < 0 && errno == EINTR) continue;
            return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

    static void Refuse(socket_t descriptor) {
        constexpr std::string_view Reply =
            "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        [[maybe_unused]] const ssize_t sent = send(descriptor, Reply.data(), Reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        Hangup(descriptor);
    }

    /// False once stopping.
    bool TakeAdmitted() {
        std::vector<socket_t> arrived;
        {
            const std::scoped_lock lock(mutex);
            if (isStopping) return false;
            arrived.swap(admitted);
        }
        const auto now = SteadyClock::now();
        for (const socket_t each : arrived) waiting.push_back({.Descriptor = each, .Arrived = now, .Received = {}});
        // The longest waiting come first, as they were admitted.
        while (waiting.size() > MostWaiting) {
            Hangup(waiting.front().Descriptor);
            waiting.erase(waiting.begin());
        }
        return true;
    }

    Handover handover;
    const int wake;
    std::mutex mutex;
    std::vector<socket_t> admitted;
    bool isStopping = false;
    std::vector<Waiting> waiting;
    std::thread thread;
};

/// Takes one request a connection, within the deadlines of `DeadlineStream`. A connection goes to one of the workers
/// only once its headers are in.
class PromptServer final : public httplib::Server {
public:
    PromptServer() {
        new_task_queue = [this] {
            workers = std::make_unique<httplib::ThreadPool>(Workers);
            reception = std::make_unique<Reception>(
                [this](socket_t descriptor, std::string received, SteadyClock::time_point arrived) {
                    workers->enqueue([this, descriptor, received = std::move(received), arrived]() mutable {
                        Serve(descriptor, std::move(received), arrived);
                    });
                });
            return new Admission(*this);
        };
    }

private:
    /// What the library hands each accepted connection to: it runs at once, on the thread that accepts.
    class Admission final : public httplib::TaskQueue {
    public:
        explicit Admission(PromptServer& server) : server(server) {}
        void enqueue(std::function<void()> admit) override { admit(); }
        void shutdown() override {
            server.reception.reset();
            server.workers->shutdown();
        }

    private:
        PromptServer& server;
    };

    bool process_and_close_socket(socket_t descriptor) override {
        reception->Admit(descriptor);
        return true;
    }

    void Serve(socket_t descriptor, std::string received, SteadyClock::time_point arrived) {
        DeadlineStream stream(descriptor, std::move(received), arrived);
        bool closed = false;
        process_request(stream, true, closed, nullptr);
        Hangup(descriptor);
    }

    std::unique_ptr<httplib::ThreadPool> workers;
    std::unique_ptr<Reception> reception;
};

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

LoopbackServer::LoopbackServer(Backend& backend, int wantedPort, std::string key)
    : accessKey(std::move(key)), server(std::make_unique<PromptServer>()), port(wantedPort) {
    server->set_pre_routing_handler([this](const httplib::Request& received, httplib::Response& reply) {
        const Request request = WithoutBody(received);
        if (Backend::OpensInBrowser(request) ||
            Protocol::IsAccessKey(request.Header(Protocol::AccessKeyHeader), accessKey)) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        reply.status = Forbidden;
        reply.set_content("Forbidden", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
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
