/*
 * Describes one shop section as a name and three currency display flags that start out false;
 * `Fields` hands each member to the given visitor under a key equal to the member's own name.
 */
#pragma once

#include <string>

#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel::Screens {

NAMED_ENUM(ShopSections, PACKS, RESOURCES, ARMORY);

/// One section of the tile shop.
struct SectionConfig {
    using Sections = ShopSections;

    std::string Name;
    bool ShowCoinCurrency = false;
    bool ShowGemCurrency = false;
    bool ShowArmoryCurrency = false;

    void Fields(auto& field) {
        field("Name", Name);
        field("ShowCoinCurrency", ShowCoinCurrency);
        field("ShowGemCurrency", ShowGemCurrency);
        field("ShowArmoryCurrency", ShowArmoryCurrency);
    }
};

}  // namespace Halvery::Vantrel::Screens
