#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.hpp"
#include "engine/platform/provided.hpp"

namespace Engine {

/// Shows web pages and starts mails.
class Browser {
public:
    /// A DetachedBrowser. A program with a window provides `CreateSystem()`.
    static std::shared_ptr<Browser> CreateDefault();
    /// Hands each address to the desktop.
    static std::shared_ptr<Browser> CreateSystem();

    virtual ~Browser() = default;
    /// True once a program has taken the address, false when none would.
    virtual Task<bool> Open(const std::string& url) = 0;
};

/// For a run without a desktop: it only notes what was asked for.
class DetachedBrowser final : public Browser {
public:
    Task<bool> Open(const std::string& url) override {
        Opened.push_back(url);
        return Finished(TakesAddresses);
    }

    std::vector<std::string> Opened;
    /// Whether it answers as a desktop that has a program for every address would.
    bool TakesAddresses = true;
};

/// Opens a web, mail or store address. An empty one does nothing; any other kind is refused with a warning. Either way
/// the answer is false, as it is when nothing on the machine takes the address.
Task<bool> OpenUrl(std::string_view url);

}  // namespace Engine
