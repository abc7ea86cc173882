#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Server {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::size_t MaxBodySize = 8 * 1024 * 1024;

struct Request {
    std::string Method;
    /// Path and query as sent, such as "/Inbox?messageId=3". A leading "scheme://host" is ignored.
    std::string Target;
    HeaderList Headers;
    std::string Body;

    /// The decoded path, without the query.
    std::string Path() const;
    /// The decoded value of a query parameter; empty when absent.
    std::string Query(std::string_view name) const;
    /// The value of a header, named in any letter case; empty when absent.
    std::string_view Header(std::string_view name) const;
    /// The token of the "Authorization" header; empty when absent.
    std::string_view BearerToken() const;
};

struct Response {
    int Status = 200;
    HeaderList Headers;
    std::string Body;

    std::string_view Header(std::string_view name) const;
};

}  // namespace Server
