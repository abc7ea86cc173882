#include "engine/platform/web_portal.hpp"

#include <fmt/format.h>

namespace Plexaro {

std::string CatalogItem::ToString() const {
    return fmt::format("{{Id: {}, Identifier: {}, Name: {}, Description: {}, Price: {}, Tags: {{{}}}, ImageURL: {}}}",
                       Id, Identifier, Name, Description, Price, fmt::join(Tags, ", "), ImageURL);
}

std::string UserItem::ToString() const {
    return fmt::format("{{Id: {}, Identifier: {}, Data: {}, RemainingUses: {}}}", Id, Identifier, Data, RemainingUses);
}

}  // namespace Plexaro
