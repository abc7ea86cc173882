#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    virtual void Open(const std::string& url) = 0;
};

/// For a run without a desktop: it only notes what was asked for.
class DetachedBrowser final : public Browser {
public:
    void Open(const std::string& url) override { Opened.push_back(url); }

    std::vector<std::string> Opened;
};

/// Opens a web, mail or store address. An empty one does nothing; any other kind is refused with a warning.
void OpenUrl(std::string_view url);

}  // namespace Engine
