/*
 * Runs the server program as a child process, and the loopback server inside this one, and talks
 * to both over real TCP sockets. A test of the program starts it on a temporary data folder,
 * learns its URL from the first line it prints and its key from the folder, and sends requests
 * that OverHttp writes out as HTTP text. Leaving a server's scope kills it, so starting another on
 * the same folder shows what was already stored. The folder therefore has to outlive the processes
 * started on it.
 */
#include <atomic>
#include <csignal>
#include <set>
#include <thread>

#include <arpa/inet.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "backend/backend_test.hpp"
#include "backend/loopback_server.hpp"

namespace Server {
namespace {

/// Stops at the end of the stream, or at the first line's end.
std::string ReadFrom(int descriptor, bool oneLine = false) {
    std::string text;
    std::array<char, 4096> buffer;
    while (!oneLine || !text.ends_with('\n')) {
        const ssize_t count = read(descriptor, buffer.data(), buffer.size());
        // 0 is the end of the stream and -1 an error, which includes the receive timeout set in
        // Connect; either way the caller gets the text read so far.
        if (count <= 0) break;
        text.append(buffer.data(), count);
    }
    return text;
}

int PortOf(std::string_view url) {
    return ParseInt(Trim(Split(url, ':').back(), "/\n")).value();
}

/// A connection that ends with the test, and gives up reading after a while rather than hang it.
int Connect(std::string_view url) {
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    const timeval patience{.tv_sec = 60, .tv_usec = 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    const sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(PortOf(url)), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    EXPECT_EQ(connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return connection;
}

/// Sends the key when there is one.
Response OverHttp(std::string_view url, std::string_view key, const Request& request) {
    std::string text =
        fmt::format("{} {} HTTP/1.1\r\nContent-Length: {}\r\n", request.Method, request.Target, request.Body.size());
    if (!key.empty()) text += fmt::format("{}: {}\r\n", Protocol::AccessKeyHeader, key);
    for (const auto& [name, value] : request.Headers) text += fmt::format("{}: {}\r\n", name, value);
    text += "\r\n" + request.Body;

    const int connection = Connect(url);
    // The server may refuse a request and close before it has taken the whole body, as with an
    // oversized one. Without MSG_NOSIGNAL, writing to the closed connection would raise SIGPIPE
    // and end the test program.
    send(connection, text.data(), text.size(), MSG_NOSIGNAL);
    // Reads to the end of the stream rather than by Content-Length, so it counts on the server to
    // close the connection after its reply; otherwise it would wait for the timeout.
    const std::string reply = ReadFrom(connection);
    close(connection);
    // A connection that ends without a reply becomes status 0, which fails the caller's comparison
    // instead of throwing.
    if (!reply.starts_with("HTTP/")) return {.Status = 0};
    return {.Status = ParseInt(Split(reply, ' ').at(1)).value(), .Body = reply.substr(reply.find("\r\n\r\n") + 4)};
}

Response OverHttp(const LoopbackServer& server, const Request& request) {
    return OverHttp(server.Url(), server.AccessKey(), request);
}

// Owns one running server: the constructor returns once the server has printed its URL, and the
// destructor kills it without warning. What a later server finds in the folder was thus stored
// without the help of an orderly shutdown.
class ServerProcess {
public:
    /// `environment` holds "NAME=value" entries added to this process's own.
    explicit ServerProcess(const std::filesystem::path& dataDirectory, std::vector<std::string> environment = {}) {
        // Port 0 lets the system pick a free port, so servers running side by side do not collide;
        // the port picked is known from the printed URL.
        std::string words[] = {Files::InstallDirectory() / "bin/vantrel-server", "--port", "0", "--data-dir",
                               dataDirectory};
        // Holds pointers into the strings of words, which must stay unchanged until the spawn.
        // This list and the environment below both have to end with a null pointer.
        std::vector<char*> arguments;
        for (std::string& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        // posix_spawn takes the whole environment, so this process's own entries are copied in;
        // passing the additions alone would drop them.
        std::vector<char*> variables;
        for (char** each = environ; *each; ++each) variables.push_back(*each);
        for (std::string& each : environment) variables.push_back(each.data());
        variables.push_back(nullptr);

        int output[2];
        EXPECT_EQ(pipe(output), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        const int failure = posix_spawn(&process, arguments[0], &actions, nullptr, arguments.data(), variables.data());
        posix_spawn_file_actions_destroy(&actions);
        // While this process holds the write end too, the pipe never reaches its end, and the read
        // below would hang if the server died before printing a line.
        close(output[1]);
        url = ReadFrom(output[0], true);
        close(output[0]);
        if (failure != 0) throw std::runtime_error("Cannot start " + words[0]);
        // Read only after the URL has arrived, since on a fresh folder the file is not there until
        // the server has made it.
        key = Trim(Files::TryRead(dataDirectory / Protocol::AccessKeyFile).value_or(""));
    }

    ~ServerProcess() {
        // SIGKILL cannot be caught, so the server gets no chance to write anything more. Waiting
        // for it then reaps the process and makes sure that it is gone before a test opens the
        // same folder again.
        kill(process, SIGKILL);
        waitpid(process, nullptr, 0);
    }

    const std::string& Url() const { return url; }
    /// The one in its data folder.
    const std::string& Key() const { return key; }

    BackendClient Client(std::string_view clientKey) const {
        // The URL and key are copied into the function, so the client does not depend on this
        // object's lifetime. Each request opens a connection of its own.
        return BackendClient([url = url, clientKey = std::string(clientKey)](const Request& request) {
            return OverHttp(url, clientKey, request);
        });
    }
    BackendClient Client() const { return Client(key); }

private:
    // A failed start throws from the constructor, so the destructor never runs with the initial 0,
    // which kill would take as this whole process group.
    pid_t process = 0;
    std::string url;
    std::string key;
};

TEST(ServerProgram, AnAcknowledgedSaveAndItsAccountSurviveAKill) {
    const TemporaryDirectory directory;
    BackendClient::Session player;
    {
        const ServerProcess server(directory.Path());
        player = server.Client().NewPlayer();
        server.Client().Command("updatePlayerGameState",
                                {{"playerId", player.PlayerId}, {"playerData", R"({"n":1})"}, {"totalPlayTime", 1}});
    }
    const ServerProcess server(directory.Path());
    const Json state = server.Client().Command("getPlayerGameState", {{"playerId", player.PlayerId}});
    EXPECT_EQ(Member(state, "playerData"), R"({"n":1})");
    EXPECT_EQ(server.Client().Rest("GET", "/auth/Account", player.Jwt).Status, 200);

    using std::filesystem::perms;
    for (const std::filesystem::path& file : Files::List(directory.Path())) {
        EXPECT_EQ(status(file).permissions() & (perms::group_all | perms::others_all), perms::none) << file;
        // The token must not be found in the stored files as plain text, though the account it
        // belongs to is kept there.
        EXPECT_FALSE(Contains(Files::Read(file), player.RefreshToken)) << file;
    }
}

// The bodies and canonical texts are written out by hand, as a client that knows only the protocol would.
TEST(ServerProgram, SignsItsAnswersWithTheSaltItIsGiven) {
    constexpr std::string_view Salt = "0123456789abcdefghijkl";
    // A signature is the SHA-256, in hex, of the salt followed directly by the canonical text.
    const auto digest = [&](std::string_view canonical) {
        return HexEncode(Sha256(fmt::format("{}{}", Salt, canonical)));
    };
    const auto post = [](const ServerProcess& server, std::string body) {
        const Response response = OverHttp(server.Url(), server.Key(),
                                           {.Method = "POST",
                                            .Target = "/server/UserService.php",
                                            .Headers = {{"Content-Type", "application/json"}},
                                            .Body = std::move(body)});
        return ParseJson(response.Body).value_or(Json());
    };
    const TemporaryDirectory directory;
    const ServerProcess server(directory.Path(), {fmt::format("VANTREL_SIGNING_SALT={}", Salt)});

    // The canonical text takes each signed member as name:value; in the order of the body, and
    // leaves out the members whose names start with an underscore. Here cmd and ts are signed,
    // while _os, _v and _signResponse are not.
    const std::string alone = fmt::format(
        R"({{"cmd":"getMinimumVersion","ts":1707912064,"_os":"android","_v":"1.0","_signResponse":"1","_sig":"{}"}})",
        digest("cmd:getMinimumVersion;ts:1707912064;"));
    const Json reply = post(server, alone);
    EXPECT_EQ(Member(reply, "_success"), 1);
    EXPECT_EQ(Member(reply, "data"), "0.0.0");
    // Data that is a plain value is signed like a list of one, under the index 0.
    EXPECT_EQ(Member(reply, "_sig"), Json(digest("0:0.0.0;")));

    // A list or object is written as its entries in brackets, with the index standing for the name
    // in a list; the underscore members are left out at each depth.
    const std::string batch =
        fmt::format(R"({{"cmd":"batchRequest","_v":"1.0","requests":[{{"cmd":"getMinimumVersion","_v":"1.0"}},)"
                    R"({{"cmd":"getCravelConfig","_v":"1.0"}}],"_signResponse":"1","_sig":"{}"}})",
                    digest("cmd:batchRequest;requests:[0:[cmd:getMinimumVersion;];1:[cmd:getCravelConfig;];];"));
    const Json batchReply = post(server, batch);
    EXPECT_EQ(Member(batchReply, "_success"), 1);
    EXPECT_EQ(Member(batchReply, "_sig"),
              Json(digest("results:[0:[data:0.0.0;];1:[data:[sampleRate:1;sampleTransactionRate:1;];];];")));

    // The salt of the installation is not the one this server was given.
    const Json refused = post(server, BackendClient::SignedCommand("getMinimumVersion").Body);
    EXPECT_EQ(Member(refused, "_error"), "Invalid signature");
    EXPECT_FALSE(FindMember(refused, "data"));
}

// Any program on the machine can reach the port, and a game command names its player by id alone.
TEST(ServerProgram, AnswersOnlyAClientThatHoldsTheKeyOfItsDataFolder) {
    const TemporaryDirectory directory;
    BackendClient::Session player;
    std::string key;
    {
        const ServerProcess server(directory.Path());
        key = server.Key();
        EXPECT_EQ(key.size(), 64u);
        using std::filesystem::perms;
        EXPECT_EQ(status(directory.Path() / Protocol::AccessKeyFile).permissions(),
                  perms::owner_read | perms::owner_write);
        player = server.Client().NewPlayer();
        server.Client().Command("updatePlayerGameState",
                                {{"playerId", player.PlayerId}, {"playerData", R"({"n":1})"}, {"totalPlayTime", 1}});

        // The last of these is the first 32 of the key's 64 characters, so matching the beginning
        // of the key must not be enough.
        for (const std::string& wrongKey : {std::string(), std::string(64, '0'), key.substr(0, key.size() / 2)}) {
            SCOPED_TRACE(wrongKey);
            const BackendClient intruder = server.Client(wrongKey);
            for (const char* command : {"accountDeletion", "getPlayerGameState", "updatePlayerGameState"}) {
                // The signature is valid and the play time of 9 is above the stored 1, so past the
                // key check these commands could delete the account or replace the save.
                const auto reply = intruder.Send(BackendClient::SignedCommand(
                    command, {{"playerId", player.PlayerId}, {"playerData", "{}"}, {"totalPlayTime", 9}}));
                EXPECT_EQ(reply.Status, 403) << command;
                EXPECT_FALSE(FindMember(reply.Body, "data")) << command;
            }
            EXPECT_EQ(intruder.Rest("GET", "/auth/Account", player.Jwt).Status, 403);
            EXPECT_EQ(intruder.Rest("POST", "/auth/Anonymous/Account").Status, 403);
            EXPECT_EQ(OverHttp(server.Url(), wrongKey, {.Method = "HEAD", .Target = "/server/UserService.php"}).Status,
                      403);
        }

        // The browser cannot be given the key; the page signs in only the holder of the game's callback token.
        const Response page = OverHttp(
            server.Url(), "", {.Method = "GET", .Target = "/auth/Login?AuthProvider=Apple&DeviceId=d&CallbackToken=t"});
        EXPECT_EQ(page.Status, 200);
        EXPECT_EQ(
            OverHttp(server.Url(), "", {.Method = "GET", .Target = "/auth/OAuthCallbackToken?callbackToken=t"}).Status,
            403);
    }
    const ServerProcess server(directory.Path());
    EXPECT_EQ(server.Key(), key) << "a client keeps its key across the server's restarts";
    // Status 0 and the save still at n = 1 show that the refused commands changed nothing, which
    // the 403 alone would not prove.
    EXPECT_EQ(
        Member(server.Client().Command("validatePlayerAccount", {{"playerId", player.PlayerId}}), "accountStatus"), 0);
    EXPECT_EQ(Member(server.Client().Command("getPlayerGameState", {{"playerId", player.PlayerId}}), "playerData"),
              R"({"n":1})");
}

// A copied save's id is taken in as it is, but an id that a client names must not use up the count or be given again.
TEST(ServerProgram, GivesEachNewPlayerAnIdThatNoClientHasNamed) {
    constexpr int HighestNamedId = 2'000'000'000;
    const TemporaryDirectory directory;
    int first = 0;
    {
        const ServerProcess server(directory.Path());
        const BackendClient client = server.Client();
        first = client.NewPlayer().PlayerId;
        // With a first id of 1, the client names 2, 3 and 2,000,000,000. The next player then gets
        // 4: the named ids 2 and 3 are skipped, and the count does not jump beyond the high one.
        for (const int named : {first + 1, first + 2, HighestNamedId}) {
            EXPECT_EQ(Member(client.Command("validatePlayerAccount", {{"playerId", named}}), "accountStatus"), 0);
        }
        const int second = client.NewPlayer().PlayerId;
        EXPECT_EQ(second, first + 3);
        // Naming an id that was already given out must not move the count, so the player after the
        // restart gets first + 4.
        client.Command("validatePlayerAccount", {{"playerId", second}});
    }
    const ServerProcess server(directory.Path());
    const BackendClient client = server.Client();
    const BackendClient::Session third = client.NewPlayer();
    EXPECT_EQ(third.PlayerId, first + 4);
    client.Command("updatePlayerGameState",
                   {{"playerId", third.PlayerId}, {"playerData", R"({"n":3})"}, {"totalPlayTime", 1}});
    EXPECT_EQ(Member(client.Command("getPlayerGameState", {{"playerId", third.PlayerId}}), "playerData"), R"({"n":3})");
}

// Each of the slow clients sends a header line a second, as one that means to hold a worker for ever would. There are
// more of them than workers, and a request with its headers whole is answered before any of them is cut off.
TEST(ServerProgram, CutsOffSlowClientsAndServesTheOthers) {
    constexpr int SlowClients = 64;
    constexpr int MostLines = 30;
    const TemporaryDirectory directory;
    const ServerProcess server(directory.Path());

    std::vector<int> slow;
    for (int i = 0; i < SlowClients; ++i) {
        slow.push_back(Connect(server.Url()));
        const std::string_view start = "POST /server/UserService.php HTTP/1.1\r\n";
        send(slow.back(), start.data(), start.size(), MSG_NOSIGNAL);
    }
    std::atomic<int> probeStatus = -1;
    std::atomic<int> cutOffBeforeTheAnswer = -1;
    // Runs beside the loop below, so that the slow clients go on sending while this request waits
    // for its answer.
    std::thread probe([&] {
        const int status = OverHttp(server.Url(), server.Key(), BackendClient::SignedCommand("getServerTime")).Status;
        // Counts the slow connections that had ended when the answer came. MSG_DONTWAIT makes an
        // open, silent connection fail with EAGAIN, while 0 bytes or another error means that it
        // was closed. MSG_PEEK leaves what arrived in place for the loop below to read.
        cutOffBeforeTheAnswer = static_cast<int>(std::ranges::count_if(slow, [](int connection) {
            char byte = 0;
            return recv(connection, &byte, 1, MSG_DONTWAIT | MSG_PEEK) >= 0 ||
                   (errno != EAGAIN && errno != EWOULDBLOCK);
        }));
        // Set last: once the loop below sees a status, the count above is already in place.
        probeStatus = status;
    });

    std::set<int> cutOff;
    // Ends early only when the probe has its answer and all 64 connections are cut off; otherwise
    // it gives up after 30 lines, about 30 seconds.
    for (int line = 0; line < MostLines && (probeStatus < 0 || std::ssize(cutOff) < SlowClients); ++line) {
        std::this_thread::sleep_for(1s);
        for (const int connection : slow) {
            const std::string header = fmt::format("X-Line-{}: {}\r\n", line, line);
            send(connection, header.data(), header.size(), MSG_NOSIGNAL);
            char byte = 0;
            const ssize_t read = recv(connection, &byte, 1, MSG_DONTWAIT);
            if (read >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) cutOff.insert(connection);
        }
    }
    // These expectations do not end the test when they fail, so the join below is reached;
    // destroying a thread that was not joined would terminate the program.
    EXPECT_EQ(probeStatus, 200) << "no answer while the slow clients trickled";
    EXPECT_EQ(cutOffBeforeTheAnswer, 0) << "the answer waited for a worker that a slow client held";
    EXPECT_EQ(std::ssize(cutOff), SlowClients);
    for (const int connection : slow) close(connection);
    probe.join();
}

TEST(SeededBackend, RepeatsItselfOnlyFromAFreshStart) {
    const TemporaryDirectory directory;
    const auto firstToken = [](const std::filesystem::path& data) {
        Backend backend({.DataDirectory = data, .Seed = 7});
        return BackendClient(backend).NewPlayer().RefreshToken;
    };
    EXPECT_EQ(firstToken(directory.Path()), firstToken(""));
    // The folder now holds the first run's player, so the same seed must not hand out that
    // player's token again.
    EXPECT_NE(firstToken(directory.Path()), firstToken(""));
}

using Loopback = BackendTest;

TEST_F(Loopback, AnswersOnlyTheProcessThatStartedIt) {
    const LoopbackServer server(backend), other(backend);
    const Request ping{.Method = "HEAD", .Target = "/server/UserService.php?cmd=ping"};
    EXPECT_NE(server.AccessKey(), other.AccessKey());
    EXPECT_EQ(OverHttp(server, ping).Status, 200);
    EXPECT_EQ(OverHttp(server.Url(), other.AccessKey(), ping).Status, 403);
    EXPECT_EQ(OverHttp(server.Url(), "", ping).Status, 403);
}

TEST_F(Loopback, StoresABackupUnderItsGuidOnly) {
    const LoopbackServer server(backend);
    // The data has a line break of its own, so a parser must end the part at the line break before
    // the boundary, not at the first one, and leave that last break out of the backup.
    const auto upload = [](std::string_view id) {
        return Request{
            .Method = "PUT",
            .Target = fmt::format("/player/PlayerDataBackup?playerId={}", id),
            .Headers = {{"Content-Type", "multipart/form-data; boundary=cut"}},
            .Body = "--cut\r\nContent-Disposition: form-data; name=\"playerData\"\r\n\r\n{br\r\noken\r\n--cut--\r\n"};
    };
    EXPECT_EQ(backend.Backup(OverHttp(server, upload(NewGuid())).Body), "{br\r\noken");
    EXPECT_EQ(backend.Backup(backend.Handle(upload(NewGuid())).Body), "{br\r\noken");
    EXPECT_EQ(OverHttp(server, upload("../../save")).Status, 400);
}

TEST_F(Loopback, OutlivesOversizedBodiesAndKeepsItsPort) {
    const LoopbackServer server(backend);
    Request request = BackendClient::SignedCommand("getServerTime");
    request.Body.resize(MaxBodySize + 1, ' ');
    EXPECT_EQ(OverHttp(server, request).Status, 413);

    // Spaces pack down to far less than the limit, so the size has to be checked on the unpacked
    // body as well.
    request.Body = Gzip(request.Body);
    request.Headers.emplace_back("Content-Encoding", "gzip");
    EXPECT_EQ(OverHttp(server, request).Status, 413);

    EXPECT_EQ(OverHttp(server, {.Method = "HEAD", .Target = "/server/UserService.php?cmd=ping"}).Status, 200);
    // The port is still held by the first server, so a second one has to fail at construction.
    EXPECT_THROW(LoopbackServer(backend, PortOf(server.Url())), std::runtime_error);
}

}  // namespace
}  // namespace Server
