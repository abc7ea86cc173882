#include <csignal>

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
        if (count <= 0) break;
        text.append(buffer.data(), count);
    }
    return text;
}

int PortOf(std::string_view url) {
    return ParseInt(Trim(Split(url, ':').back(), "/\n")).value();
}

Response OverHttp(std::string_view url, const Request& request) {
    std::string text =
        fmt::format("{} {} HTTP/1.1\r\nContent-Length: {}\r\n", request.Method, request.Target, request.Body.size());
    for (const auto& [name, value] : request.Headers) text += fmt::format("{}: {}\r\n", name, value);
    text += "\r\n" + request.Body;

    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(PortOf(url)), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    EXPECT_EQ(connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    send(connection, text.data(), text.size(), MSG_NOSIGNAL);
    const std::string reply = ReadFrom(connection);
    close(connection);
    return {.Status = ParseInt(Split(reply, ' ').at(1)).value(), .Body = reply.substr(reply.find("\r\n\r\n") + 4)};
}

class ServerProcess {
public:
    /// `environment` holds "NAME=value" entries added to this process's own.
    explicit ServerProcess(const std::filesystem::path& dataDirectory, std::vector<std::string> environment = {}) {
        std::string words[] = {Files::InstallDirectory() / "bin/vantrel-server", "--port", "0", "--data-dir",
                               dataDirectory};
        std::vector<char*> arguments;
        for (std::string& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);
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
        close(output[1]);
        url = ReadFrom(output[0], true);
        close(output[0]);
        if (failure != 0) throw std::runtime_error("Cannot start " + words[0]);
    }

    ~ServerProcess() {
        kill(process, SIGKILL);
        waitpid(process, nullptr, 0);
    }

    const std::string& Url() const { return url; }

    BackendClient Client() const {
        return BackendClient([url = url](const Request& request) { return OverHttp(url, request); });
    }

private:
    pid_t process = 0;
    std::string url;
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
        EXPECT_FALSE(Contains(Files::Read(file), player.RefreshToken)) << file;
    }
}

// The bodies and canonical texts are written out by hand, as a client that knows only the protocol would.
TEST(ServerProgram, SignsItsAnswersWithTheSaltItIsGiven) {
    constexpr std::string_view Salt = "0123456789abcdefghijkl";
    const auto digest = [&](std::string_view canonical) {
        return HexEncode(Sha256(fmt::format("{}{}", Salt, canonical)));
    };
    const auto post = [](const ServerProcess& server, std::string body) {
        const Response response = OverHttp(server.Url(), {.Method = "POST",
                                                          .Target = "/server/UserService.php",
                                                          .Headers = {{"Content-Type", "application/json"}},
                                                          .Body = std::move(body)});
        return ParseJson(response.Body).value_or(Json());
    };
    const TemporaryDirectory directory;
    const ServerProcess server(directory.Path(), {fmt::format("VANTREL_SIGNING_SALT={}", Salt)});

    const std::string alone = fmt::format(
        R"({{"cmd":"getMinimumVersion","ts":1707912064,"_os":"android","_v":"1.0","_signResponse":"1","_sig":"{}"}})",
        digest("cmd:getMinimumVersion;ts:1707912064;"));
    const Json reply = post(server, alone);
    EXPECT_EQ(Member(reply, "_success"), 1);
    EXPECT_EQ(Member(reply, "data"), "0.0.0");
    EXPECT_EQ(Member(reply, "_sig"), Json(digest("0:0.0.0;")));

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

TEST(SeededBackend, RepeatsItselfOnlyFromAFreshStart) {
    const TemporaryDirectory directory;
    const auto firstToken = [](const std::filesystem::path& data) {
        Backend backend({.DataDirectory = data, .Seed = 7});
        return BackendClient(backend).NewPlayer().RefreshToken;
    };
    EXPECT_EQ(firstToken(directory.Path()), firstToken(""));
    EXPECT_NE(firstToken(directory.Path()), firstToken(""));
}

using Loopback = BackendTest;

TEST_F(Loopback, StoresABackupUnderItsGuidOnly) {
    const LoopbackServer server(backend);
    const auto upload = [](std::string_view id) {
        return Request{
            .Method = "PUT",
            .Target = fmt::format("/player/PlayerDataBackup?playerId={}", id),
            .Headers = {{"Content-Type", "multipart/form-data; boundary=cut"}},
            .Body = "--cut\r\nContent-Disposition: form-data; name=\"playerData\"\r\n\r\n{br\r\noken\r\n--cut--\r\n"};
    };
    EXPECT_EQ(backend.Backup(OverHttp(server.Url(), upload(NewGuid())).Body), "{br\r\noken");
    EXPECT_EQ(backend.Backup(backend.Handle(upload(NewGuid())).Body), "{br\r\noken");
    EXPECT_EQ(OverHttp(server.Url(), upload("../../save")).Status, 400);
}

TEST_F(Loopback, OutlivesOversizedBodiesAndKeepsItsPort) {
    const LoopbackServer server(backend);
    Request request = BackendClient::SignedCommand("getServerTime");
    request.Body.resize(MaxBodySize + 1, ' ');
    EXPECT_EQ(OverHttp(server.Url(), request).Status, 413);

    request.Body = Gzip(request.Body);
    request.Headers.emplace_back("Content-Encoding", "gzip");
    EXPECT_EQ(OverHttp(server.Url(), request).Status, 413);

    EXPECT_EQ(OverHttp(server.Url(), {.Method = "HEAD", .Target = "/server/UserService.php?cmd=ping"}).Status, 200);
    EXPECT_THROW(LoopbackServer(backend, PortOf(server.Url())), std::runtime_error);
}

}  // namespace
}  // namespace Server
