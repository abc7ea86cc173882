/*
 * Picks the path, query values and headers out of a request as they are asked for, keeping nothing
 * parsed, so each call searches anew.
 */
#include "backend/http.hpp"

#include "engine/core/text.hpp"

namespace Server {

using namespace Engine;

namespace {

// The first of several equal names wins. The view points into the list and must not outlive it.
std::string_view FindHeader(const HeaderList& headers, std::string_view name) {
    const auto found =
        std::ranges::find_if(headers, [&](const auto& each) { return EqualsIgnoreCase(each.first, name); });
    return found == headers.end() ? std::string_view() : found->second;
}

}  // namespace

std::string Request::Path() const {
    std::string_view path = std::string_view(Target).substr(0, Target.find('?'));
    if (const auto scheme = path.find("://"); scheme != std::string_view::npos && !path.starts_with('/')) {
        path.remove_prefix(std::min(path.find('/', scheme + 3), path.size()));
    }
    return UrlUnescape(path);
}

std::string Request::Query(std::string_view name) const {
    const auto start = Target.find('?');
    if (start == std::string::npos) return {};
    const std::string key = std::string(name) + '=';
    for (const std::string& pair : Split(std::string_view(Target).substr(start + 1), '&')) {
        // Decoding comes after splitting, so an escaped "&" stays inside its value. The "=" in the
        // key keeps "id" from matching "idx=1", and the first match wins.
        if (pair.starts_with(key)) return UrlUnescape(std::string_view(pair).substr(key.size()));
    }
    return {};
}

std::string_view Request::Header(std::string_view name) const {
    return FindHeader(Headers, name);
}

std::string_view Request::BearerToken() const {
    constexpr std::string_view Scheme = "Bearer ";
    const std::string_view value = Header("Authorization");
    // The scheme must match exactly, letter case and single space included.
    return value.starts_with(Scheme) ? value.substr(Scheme.size()) : std::string_view();
}

std::string_view Response::Header(std::string_view name) const {
    return FindHeader(Headers, name);
}

}  // namespace Server
