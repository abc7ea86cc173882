/*
 * Draws the cards for one opening of a card pack. `DrawPack` passes a single `Opening` through the
 * steps: the named card, event and boss cards, seasonal cards and fixed rarities each take their
 * number from `Remaining`, and rolled rarities fill what is left. The steps that draw from lists
 * all end in `DrawAccepted`, which picks by weight and applies a filter. Boosts are added last.
 */
#include "shop/pack_draws.hpp"

#include <algorithm>

#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/core/random.hpp"
#include "events/data/portal_data.hpp"
#include "shop/data/card_pack_shop_item.hpp"

namespace Halvery::Vantrel::PackDraws {
namespace {

using Names = std::vector<std::string>;

CardPtr MakeListedCard(const std::string& name) {
    // Without the mark `find` gives `npos`, and `substr` then takes the whole name.
    const std::size_t mark = name.find(":Onyx");
    CardPtr card = MakeCard(name.substr(0, mark));
    if (mark != std::string::npos) card->BoostToOnyx(false);
    return card;
}

/// Draws by weight, and strikes out what is refused: the odds of drawing again and again, but sure to end.
CardPtr DrawAccepted(const Names& names, std::vector<int> weights, const CardFilter& accepts) {
    int total = 0;
    for (const int weight : weights) total += weight;
    // `total` must stay the sum of `weights`, or the search below would run past the end.
    while (total > 0) {
        std::size_t index = 0;
        // With weights 1, 2 and 1 and a roll of 3, `rest` goes to 2, 0 and -1, which picks the
        // third name.
        for (int rest = RulesRandom().Range(0, total); (rest -= weights[index]) >= 0;) ++index;
        // The filter judges a finished card, so the card has to be made before it can be refused.
        CardPtr card = MakeListedCard(names[index]);
        if (!accepts || accepts(*card)) return card;
        // Sets the refused weight to 0 and takes its old value off the total. Each round removes
        // one name, so there are at most as many rounds as names.
        total -= std::exchange(weights[index], 0);
    }
    Log::Error("[ShopManager] None of the {} cards of a pack's list can be drawn", names.size());
    return nullptr;
}

/// The cards of one pack as they are drawn, and how many it still owes.
struct Opening {
    CardList Cards;
    int Remaining = 0;

    void Draw(int count, const std::function<CardPtr()>& draw) {
        for (int i = 0; i < count; ++i) {
            // Counts down even when the draw fails, so a missing card is not replaced by a random
            // one later.
            --Remaining;
            if (CardPtr card = draw()) Cards.push_back(std::move(card));
        }
    }

    void DrawRarity(int count, const std::string& rarity) {
        Draw(count, [&] { return GetRandomNonLTECardForRarity(rarity); });
    }
};

void DrawGuaranteed(const CardPackShopItem& pack, Opening& opening) {
    if (!pack.IsGuaranteedCard()) return;
    opening.Draw(pack.GuaranteedNumber, [&] {
        CardPtr card = MakeCard(pack.Guaranteed);
        if (pack.GuaranteedLevel > 1) card->IncreaseCardToLevel(pack.GuaranteedLevel);
        return card;
    });
}

/// Answers how many of the pack's Diamonds are still to come.
int DrawEventCards(const CardPackShopItem& pack, Opening& opening) {
    int diamonds = pack.MaxNumberDiamonds;
    if (!pack.IsLTE() || pack.MaxLTECards <= 0) return diamonds;
    const PortalData* event = GameDataManager::Instance().PortalData().Find(pack.LTEEventName);
    if (!event) {
        Log::Error("[ShopManager] Pack {} names the unknown event {}", pack.ItemKey, pack.LTEEventName);
        return diamonds;
    }
    // The combo card goes in front because the last name is the rare one; that place belongs to
    // the end of the prize pool.
    Names names{event->ComboCard};
    names.insert(names.end(), event->PrizePool.begin(), event->PrizePool.end());
    opening.Draw(pack.MaxLTECards, [&] {
        // The first event cards must be Diamonds until the pack's number is used up. The counter
        // drops with every draw: 1 Diamond and 3 event cards leave it at -2, and `DrawPack` then
        // draws no more Diamonds.
        return GetRandomLTECardFromArray(names, true, diamonds-- > 0 ? &AlchemyCard::IsRarityDiamond : CardFilter{});
    });
    return diamonds;
}

void DrawSeasonal(const CardPackShopItem& pack, Opening& opening) {
    if (pack.MaxSeasonal <= 0 && pack.MaxSeasonalExclusive <= 0) return;
    const Names* names = GameDataManager::Instance().SeasonalCardList().Find(pack.SeasonalType);
    if (!names) {
        Log::Error("[ShopManager] Pack {} names the unknown season {}", pack.ItemKey, pack.SeasonalType);
        // No card has been taken from `Remaining` yet, so the random draws at the end fill these
        // places.
        return;
    }
    const auto isExclusive = [&](const AlchemyCard& card) { return card.IsSeasonalExclusive(pack.SeasonalType); };
    opening.Draw(pack.MaxSeasonalExclusive, [&] { return GetRandomCardFromArray(*names, isExclusive); });
    // Unfiltered, so exclusive cards can turn up here too.
    opening.Draw(pack.MaxSeasonal, [&] { return GetRandomCardFromArray(*names); });
}

const char* RollRarity(const CardPackShopItem& pack) {
    // With `RareChance` 10 and `UncommonChance` 30, rolls 0 to 9 are rare, 10 to 39 uncommon and
    // the rest common.
    const int roll = RulesRandom().Range(0, 100);
    if (roll < pack.RareChance) return AlchemyCard::CardRarityRare;
    return roll < pack.RareChance + pack.UncommonChance ? AlchemyCard::CardRarityUncommon
                                                        : AlchemyCard::CardRarityCommon;
}

}  // namespace

CardPtr GetRandomLTECardFromArray(const Names& cardArray, bool withBoss, const CardFilter& predicate) {
    std::vector<int> weights(cardArray.size(), 1);
    // A single name keeps its weight of 1, since the formula below would give it 0 and make it
    // impossible to draw.
    if (withBoss && weights.size() > 1) {
        // The others share 99 in a hundred.
        std::ranges::fill(weights, 99);
        // For 10 names the others weigh 9 * 99 = 891 and the last 9, which is 9 in 900. Names the
        // filter refuses drop out and shift these odds.
        weights.back() = static_cast<int>(weights.size()) - 1;
    }
    return DrawAccepted(cardArray, std::move(weights),
                        [&](const AlchemyCard& card) { return card.IsLTECard() && (!predicate || predicate(card)); });
}

CardPtr GetRandomCardFromArray(const Names& cardArray, const CardFilter& predicate) {
    return DrawAccepted(cardArray, std::vector<int>(cardArray.size(), 1), predicate);
}

CardPtr GetRandomNonLTECardForRarity(const std::string& rarity) {
    return GetRandomCardFromArray(Constants::Instance().RarityList.ValueOr(rarity),
                                  [](const AlchemyCard& card) { return !card.IsLTECard(); });
}

CardList DrawPack(const CardPackShopItem& pack) {
    const Constants& constants = Constants::Instance();
    Opening opening{.Remaining = pack.NumberOfCards};
    DrawGuaranteed(pack, opening);
    const int diamonds = DrawEventCards(pack, opening);
    opening.Draw(pack.MaxBossCards, [&] { return GetRandomLTECardFromArray(constants.BossCards, false); });
    opening.Draw(pack.MaxBoss2Cards, [&] { return GetRandomLTECardFromArray(constants.BossCards2, false); });
    DrawSeasonal(pack, opening);
    opening.DrawRarity(diamonds, AlchemyCard::CardRarityDiamond);
    opening.DrawRarity(pack.MaxNumberRares, AlchemyCard::CardRarityRare);
    opening.DrawRarity(pack.MaxNumberUncommons, AlchemyCard::CardRarityUncommon);
    // Must follow all the fixed steps. The count is passed by value, so the countdown of
    // `Remaining` does not shorten the loop; a negative rest draws nothing.
    opening.Draw(opening.Remaining, [&] { return GetRandomNonLTECardForRarity(RollRarity(pack)); });

    for (int covered = 0; covered < pack.UpgradeCardChance; covered += 100) {
        if (RulesRandom().Range(0, 100) < pack.UpgradeCardChance) {
            // Bypasses `Remaining`: boosts come on top of `NumberOfCards`.
            opening.Cards.push_back(MakeUpgradeCard(pack.UpgradeCardRarity));
        }
    }
    return opening.Cards;
}

}  // namespace Halvery::Vantrel::PackDraws
