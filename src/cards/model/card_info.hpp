/*
 * Holds the fixed definition of a card as the game data gives it, with the keys that name a card's
 * franchise. `Fields` hands each member of `AlchemyCardInfo` to a visitor together with its data
 * key, and `FindCardInfo` gives the definition for a card name. A card takes its level 1 stats and
 * its rarity from here and adds boosts and level bonuses on top, so these numbers are starting
 * values and not what a raised card shows.
 */
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cards/model/card_fwd.hpp"
#include "engine/core/ordered_map.hpp"

namespace Halvery::Vantrel {

/// The definition of a card: one value of the game data "AlchemyCardData".
struct AlchemyCardInfo {
    bool AliasFullSize = false;
    bool AliasIconSize = false;
    bool AliasNormalSize = false;
    int Attack = 0;
    std::string CardNum;
    int Defense = 0;
    OrderedMap<std::string, std::string> Combinations;
    std::string Description;
    std::string DisplayName;
    std::string PrefixName;
    std::string FormattedDisplayName;
    std::string FusionAbility;
    std::string Picture;
    std::string Rarity;
    bool IsLTE = false;
    // A text and not a flag, in spite of its name; an absent value stays distinct from an empty
    // one.
    std::optional<std::string> IsSeasonal;
    bool IsBoss = false;
    bool IsBoss2 = false;
    bool IsMap2 = false;
    std::string IP;
    AlchemyCardType CardType = AlchemyCardType::None;
    // The type is qualified because the member takes the same name. Before `::` only types and
    // namespaces are looked up, so the initializer still finds the enum.
    Vantrel::ActionCategory ActionCategory = ActionCategory::None;
    bool UseHeroCardArt = false;
    std::string OverrideCardArtState;
    std::vector<std::string> Traits;

    /// `Traits` with the franchise, the type and the action category.
    std::set<std::string> FullTraits() const;

    // The quoted keys must match the game data, while the members may be renamed freely. A new
    // member needs a line here, or the visitor never sees it.
    void Fields(auto& field) {
        field("AliasFullSize", AliasFullSize);
        field("AliasIconSize", AliasIconSize);
        field("AliasNormalSize", AliasNormalSize);
        field("Attack", Attack);
        field("CardNum", CardNum);
        field("Defense", Defense);
        field("Combinations", Combinations);
        field("Description", Description);
        field("DisplayName", DisplayName);
        field("PrefixName", PrefixName);
        field("FormattedDisplayName", FormattedDisplayName);
        field("FusionAbility", FusionAbility);
        field("Picture", Picture);
        field("Rarity", Rarity);
        field("IsLTE", IsLTE);
        field("IsSeasonal", IsSeasonal);
        field("IsBoss", IsBoss);
        field("IsBoss2", IsBoss2);
        field("IsMap2", IsMap2);
        field("IP", IP);
        field("CardType", CardType);
        field("ActionCategory", ActionCategory);
        field("UseHeroCardArt", UseHeroCardArt);
        field("OverrideCardArtState", OverrideCardArtState);
        field("Traits", Traits);
    }
};

/// The definition of that name in the game data, or null.
const AlchemyCardInfo* FindCardInfo(const std::string& cardName);

/// The franchise keys.
struct AlchemyCardIP {
    // Plain text, so a definition can hold a key outside this list; CardInfoPopup then shows no
    // franchise logo, as it does for `Core`.
    static constexpr const char* QUIB = "quib";
    static constexpr const char* Orvyfin = "orvy";
    static constexpr const char* Wenkora = "wenk";
    static constexpr const char* Core = "core";

    static bool IsQUIB(std::string_view ip);
    static bool IsORVY(std::string_view ip);
    static bool IsWENK(std::string_view ip);
};

}  // namespace Halvery::Vantrel
