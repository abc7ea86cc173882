#include "engine/platform/browser.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/core/text.hpp"

namespace Engine {
namespace {

class SystemBrowser final : public Browser {
public:
    void Open(const std::string& url) override {
        std::erase_if(openers, [](pid_t opener) { return waitpid(opener, nullptr, WNOHANG) != 0; });
        std::string program = "xdg-open";
        std::string argument = url;
        char* const arguments[] = {program.data(), argument.data(), nullptr};
        pid_t opener = 0;
        if (posix_spawnp(&opener, program.c_str(), nullptr, nullptr, arguments, environ) == 0) {
            openers.push_back(opener);
        } else {
            // The query may hold a sign-in token.
            Log::Warning("Cannot open {}: xdg-open is not installed", Split(url, '?').front());
        }
    }

private:
    std::vector<pid_t> openers;
};

}  // namespace

std::shared_ptr<Browser> Browser::CreateDefault() {
    return std::make_shared<DetachedBrowser>();
}

std::shared_ptr<Browser> Browser::CreateSystem() {
    return std::make_shared<SystemBrowser>();
}

void OpenUrl(std::string_view url) {
    if (url.empty()) return;
    // Some addresses come from a server, and the desktop would just as gladly open a local file or run a launcher.
    constexpr std::string_view Allowed[] = {"https://", "http://", "mailto:", "market://"};
    const std::string lower = ToLower(url);
    if (std::ranges::none_of(Allowed, [&](std::string_view scheme) { return lower.starts_with(scheme); })) {
        return Log::Warning("Refusing to open an address that is not a web, mail or store address");
    }
    Provided<Browser>().Open(std::string(url));
}

}  // namespace Engine
