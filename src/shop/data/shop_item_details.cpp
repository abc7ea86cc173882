/*
 * Builds the multi-line text that describes a card pack shop item. `GetDetailsStr` creates one
 * `DetailsWriter` and calls its parts in turn; they append to a single string, so the order of
 * calls is the order of the lines. The contents come either from the item's own counts or, for a
 * loot box item, from `LootSystem`. The static helpers format single card and currency lines and
 * choose colours, and the writer uses them too.
 */
#include <algorithm>

#include "app/net/time_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "framework/utility/string_util.hpp"
#include "framework/utility/utility.hpp"
#include "player/currencies/currency_config.hpp"
#include "shop/data/card_pack_shop_item.hpp"
#include "shop/loot_system.hpp"

namespace Halvery::Vantrel {
namespace {

using Item = CardPackShopItem;
using Utility::IsPlural;

/// Collects the lines that describe one item.
class DetailsWriter {
public:
    DetailsWriter(const Item& described, bool includeTabs, bool colorByRarity)
        : item(described), prefix(includeTabs ? "  " : ""), colored(colorByRarity) {}

    const std::string& Text() const { return text; }

    void Line(std::string_view line, const char* color = nullptr) {
        // Colour needs both the writer's switch and a colour for the line. Lines that come from
        // the static helpers bring their own colour and are passed without one.
        text += colored && color ? Utility::GetStringInColor(line, color) : std::string(line);
        text += '\n';
    }

    void Timer() {
        int seconds = 0;
        // `seconds` is filled by the call on the right, which runs only for limited-time items.
        if (!item.IsLimitedTimeItem || !Item::ShouldShowSaleTimeRemaining(item.EndDate, seconds)) return;
        Line(StringUtil::IntToHMS(seconds) + " Remaining!", Item::RemainingTimeColorHex);
    }

    void Description() {
        Line(item.ItemDescription);
        if (!item.CustomDescription.empty()) Line(prefix + item.CustomDescription);
    }

    void Contents() {
        // For a loot box item the count fields are not read at all; its `ItemKey` serves as the
        // name of the box.
        if (!item.UseLootBox) {
            Cards();
            Boosts();
            Currencies();
        } else if (!item.DisableDescriptionDetails) {
            Line(LootSystem::Instance().GetLootBoxGuaranteedItemDescriptionStrings(item.ItemKey, prefix).value_or(""));
        }
    }

private:
    void Counted(int count, std::string_view kind, std::string_view noun, const char* color) {
        // A count of zero or less writes nothing, so callers can pass their counts unchecked.
        if (count > 0) Line(fmt::format("{}{} {} {}", prefix, count, kind, IsPlural(noun, count)), color);
    }

    void Cards() {
        // Sums the cards that have a line of their own, so that the rest can be shown as random.
        // With 10 cards, 2 rares, 3 uncommons and 1 guaranteed card, `fixed` ends at 6 and the
        // last line speaks of 4.
        int fixed = item.MaxNumberUncommons + item.MaxNumberRares + item.MaxBossCards + item.MaxBoss2Cards +
                    item.MaxSeasonal + item.MaxSeasonalExclusive;
        if (item.IsGuaranteedCard()) {
            Line(Item::GetCardDetailsString(item.Guaranteed, item.GuaranteedRarity, false, item.GuaranteedNumber,
                                            colored, item.GuaranteedLevel, false, prefix));
            fixed += item.GuaranteedNumber;
        }
        if (const int bosses = std::max(item.MaxBossCards, item.MaxBoss2Cards); bosses > 0) {
            Line(fmt::format("{}{} Guaranteed Boss Cards", prefix, bosses), Item::DiamondColorHex);
        }
        Counted(item.MaxSeasonalExclusive, "Limited", "Card", Item::RareColorHex);
        Counted(item.MaxSeasonal, item.SeasonalType, "Card", Item::RareColorHex);
        Counted(item.MaxNumberRares, "Guaranteed", "Rare", Item::RareColorHex);
        Counted(item.MaxNumberUncommons, "Guaranteed", "Uncommon", Item::UncommonColorHex);
        // Negative when the fixed cards exceed `NumberOfCards`; `Counted` then leaves the line
        // out.
        Counted(item.NumberOfCards - fixed, "Random", "Card", nullptr);
    }

    void Boosts() {
        // Integer division keeps whole hundreds only: a chance of 200 shows 2 boosts, a chance of
        // 50 shows none.
        Counted(item.UpgradeCardChance / 100, item.UpgradeCardRarity, "Upgrade Boost",
                Item::GetColorForRarity(item.UpgradeCardRarity));
    }

    void Currencies() {
        const CurrencyConfig& config = CurrencyConfig::Shipped();
        const auto add = [this](std::string_view type, int amount) {
            Line(Item::GetCurrencyDetailsString(type, amount, prefix));
        };
        if ((item.IsGemPack() || item.IsCurrencyBundle()) && item.GetGems() > 0) {
            add(config.PremiumCurrencyName, item.GetGems());
        }
        if (item.IsCoinPack() && item.GetCoins() > 0) add(config.BasicCurrencyName, item.GetCoins());
        // Listed currencies are written as they stand, without the check for a positive amount
        // that gems and coins get.
        for (const auto& currency : item.Currencies) add(currency.Type, currency.Amount);
    }

    // A reference, not a copy: the writer must not outlive the item.
    const Item& item;
    std::string prefix;
    bool colored;
    std::string text;
};

}  // namespace

std::string CardPackShopItem::GetDetailsStr(bool includeItemDescription, bool includeTimeRemaining, bool includeTabs,
                                            bool includeItemDetails, bool colorByRarity) const {
    DetailsWriter writer(*this, includeTabs, colorByRarity);
    // An LTE item shows only its name and description, so without `includeItemDescription` its
    // text is empty.
    if (!IsLTE()) {
        if (includeTimeRemaining) writer.Timer();
        if (includeItemDescription) writer.Description();
        if (includeItemDetails) writer.Contents();
    } else if (includeItemDescription) {
        writer.Line(DisplayName, DiamondColorHex);
        writer.Description();
    }
    return writer.Text();
}

std::string CardPackShopItem::GetSaleDetailsStr() const {
    // Switches off the details of every item with the flag, while `Contents` looks at it only for
    // loot boxes.
    return GetDetailsStr(true, false, false, !DisableDescriptionDetails, true);
}

std::string CardPackShopItem::GetCardDetailsString(std::string_view cardName, std::string_view cardRarity,
                                                   bool displayRarity, int amount, bool colorByRarity, int level,
                                                   bool isFused, std::string_view prefix) {
    // Fused takes precedence over the level, and level 1 is not mentioned. Two cards of level 3
    // with `displayRarity` and rarity Rare begin "2 Lvl. 3 Rare ".
    std::string qualities = isFused ? "Fused " : level > 1 ? fmt::format("Lvl. {} ", level) : "";
    if (displayRarity) qualities += fmt::format("{} ", cardRarity);
    const std::string line = fmt::format("{}{} {}{} {}", prefix, amount, qualities, cardName, IsPlural("Card", amount));
    return colorByRarity ? Utility::GetStringInColor(line, GetColorForRarity(cardRarity)) : line;
}

std::string CardPackShopItem::GetCurrencyDetailsString(std::string_view type, int amount, std::string_view prefix) {
    // The keys are put together from the type: "Gems" with amount 1 reads
    // "ShopItemCurrencyData_Gems_Singular" and "ShopItemCurrencyData_Gems_Color". Zero takes the
    // plural.
    const std::string id = fmt::format("ShopItemCurrencyData_{}_", type);
    const std::string text =
        Localized(id + (amount == 1 ? "Singular" : "Plural"), {{"amount", std::to_string(amount)}});
    return Utility::GetStringInColor(std::string(prefix) + text, Localized(id + "Color"));
}

const char* CardPackShopItem::GetColorForRarity(std::string_view rarity) {
    if (rarity == "Onyx") return OnyxColorHex;
    if (rarity == "Diamond") return DiamondColorHex;
    if (rarity == "Rare") return RareColorHex;
    // The match is exact, and a rarity not named here gets the common colour.
    return rarity == "Uncommon" ? UncommonColorHex : CommonColorHex;
}

bool CardPackShopItem::ShouldShowSaleTimeRemaining(DateTime endDate, int& secondsUntilSaleEnd) {
    const TimeManager& time = TimeManager::Instance();
    // Written before the decision, so the caller has the seconds even when the answer is false.
    secondsUntilSaleEnd = time.GetTimeIntervalSinceNow(endDate);
    // An end date a year or more ahead counts as no deadline worth showing.
    return secondsUntilSaleEnd < time.GetTimeIntervalSinceNow(Time().LocalNow().AddYears(1));
}

}  // namespace Halvery::Vantrel
