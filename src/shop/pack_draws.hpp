#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cards/model/card_fwd.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

struct CardPackShopItem;

/// The random cards of packs. A draw answers null, with an error, when no card of its list qualifies.
namespace PackDraws {

using CardFilter = std::function<bool(const AlchemyCard&)>;

/// An event card. With `withBoss` the last name is the rare one: it comes up once in a hundred.
CardPtr GetRandomLTECardFromArray(const std::vector<std::string>& cardArray, bool withBoss,
                                  const CardFilter& predicate = {});
/// A name may end in ":Onyx".
CardPtr GetRandomCardFromArray(const std::vector<std::string>& cardArray, const CardFilter& predicate = {});
CardPtr GetRandomNonLTECardForRarity(const std::string& rarity);

/// The cards and upgrade boosts of one opening of a card pack, not yet given to the player.
CardList DrawPack(const CardPackShopItem& pack);

}  // namespace PackDraws

}  // namespace Halvery::Vantrel
