#include "engine/platform/browser.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/device.hpp"

namespace Engine {
namespace {

using namespace std::chrono_literals;

/// An opener still running by then has started a program that stays in front, which took the address.
constexpr auto OpenerAnswerTime = 3s;
/// The opener ends before the browser that it started has read the page of an address, but not by this much.
constexpr auto AddressPageReadTime = 1min;

using Openers = std::shared_ptr<std::vector<pid_t>>;

Task<bool> AwaitOpener(pid_t opener, Openers unfinished) {
    // The opener is a process of the machine, so it is timed by the machine's clock, whatever the game's clock does.
    const auto giveUp = std::chrono::steady_clock::now() + OpenerAnswerTime;
    while (std::chrono::steady_clock::now() < giveUp) {
        int status = 0;
        const pid_t ended = waitpid(opener, &status, WNOHANG);
        if (ended == opener) co_return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0) co_return false;
        co_await NextFrame();
    }
    unfinished->push_back(opener);
    co_return true;
}

std::string EscapedForHtml(std::string_view text) {
    std::string escaped;
    for (const char each : text) {
        switch (each) {
            case '&': escaped += "&amp;"; break;
            case '"': escaped += "&quot;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            default: escaped += each;
        }
    }
    return escaped;
}

std::filesystem::path AddressPage() {
    return Device().DataDirectory() / "browser-address.html";
}

/// The page of an address carries its query, which may hold a sign-in token: once read, it goes. Only the game writes
/// a file of that name, so anything else there, such as a directory, is the player's and stays.
void RemoveAddressPageOlderThan(std::filesystem::file_time_type::duration age) {
    std::error_code error;
    const std::filesystem::file_type kind = std::filesystem::symlink_status(AddressPage(), error).type();
    if (kind != std::filesystem::file_type::regular && kind != std::filesystem::file_type::symlink) return;
    const auto written = std::filesystem::last_write_time(AddressPage(), error);
    if (error || std::filesystem::file_time_type::clock::now() - written < age) return;
    std::filesystem::remove(AddressPage(), error);
}

/// Every user of the machine can read the command line of a running program, and the query of a web address may
/// carry a sign-in token. Such an address goes to the desktop as a page that leads on to it at once, in a file of the
/// data folder that only this user can read; any other goes as it is.
std::string AddressForOpener(const std::string& url) {
    const std::string lower = ToLower(url);
    const bool isWeb = lower.starts_with("https://") || lower.starts_with("http://");
    if (!isWeb || !Contains(url, '?')) return url;
    const std::filesystem::path page = AddressPage();
    try {
        Files::Replace(page, fmt::format("<!DOCTYPE html>\n<meta charset=\"utf-8\">\n"
                                         "<meta name=\"referrer\" content=\"no-referrer\">\n"
                                         "<meta http-equiv=\"refresh\" content=\"0; url={}\">\n",
                                         EscapedForHtml(url)));
    } catch (const FileError& failure) {
        Log::Warning("Cannot open {}: {}", Split(url, '?').front(), failure.what());
        return {};
    }
    return page.string();
}

class SystemBrowser final : public Browser {
public:
    /// The data folder is this run's alone by now, so a page there is an earlier run's, whose browser may still be
    /// on its way to it when the game started again at once.
    SystemBrowser() { RemoveAddressPageOlderThan(AddressPageReadTime); }

    Task<bool> Open(const std::string& url) override {
        RemoveAddressPageOlderThan(AddressPageReadTime);
        std::erase_if(*unfinished, [](pid_t opener) { return waitpid(opener, nullptr, WNOHANG) != 0; });
        std::string program = "xdg-open";
        std::string argument = AddressForOpener(url);
        if (argument.empty()) return Finished(false);
        char* const arguments[] = {program.data(), argument.data(), nullptr};
        // Without a desktop it may fall back to a text browser, which would wait on the game's own input.
        posix_spawn_file_actions_t actions{};
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        pid_t opener = 0;
        const int failure = posix_spawnp(&opener, program.c_str(), &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failure != 0) {
            // The query may hold a sign-in token.
            Log::Warning("Cannot open {}: xdg-open is not installed", Split(url, '?').front());
            return Finished(false);
        }
        return AwaitOpener(opener, unfinished);
    }

private:
    Openers unfinished = std::make_shared<std::vector<pid_t>>();
};

}  // namespace

std::shared_ptr<Browser> Browser::CreateDefault() {
    return std::make_shared<DetachedBrowser>();
}

std::shared_ptr<Browser> Browser::CreateSystem() {
    return std::make_shared<SystemBrowser>();
}

Task<bool> OpenUrl(std::string_view url) {
    if (url.empty()) return Finished(false);
    // Some addresses come from a server, and the desktop would just as gladly open a local file or run a launcher.
    constexpr std::string_view Allowed[] = {"https://", "http://", "mailto:", "market://"};
    const std::string lower = ToLower(url);
    if (std::ranges::none_of(Allowed, [&](std::string_view scheme) { return lower.starts_with(scheme); })) {
        Log::Warning("Refusing to open an address that is not a web, mail or store address");
        return Finished(false);
    }
    return Provided<Browser>().Open(std::string(url));
}

}  // namespace Engine
