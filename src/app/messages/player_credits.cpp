/*
 * Turns a list of credit entries into changes to the player and a text that reports them.
 * ProcessPlayerCredit hands each entry to Grant, which chooses a handler by the entry's type. The
 * handler applies the credit and returns an Outcome with the popup line, the tracking text and
 * whether the entry was valid. Valid lines go straight into the summary, while refused ones are
 * collected and placed at its end.
 */
#include "app/data/game_data_manager.hpp"
#include "app/messages/messages_manager.hpp"
#include "cards/model/card_info.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"
#include "framework/strings/strings_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/data/card_pack_shop_item.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr const char* GameFeature = "cs_admin";
constexpr const char* ResourceCategory = "admin";

/// What became of one credit entry.
struct Outcome {
    std::string Line;
    std::string Tracking;
    // An Outcome left at its defaults counts as valid with an empty line, which is how handlers
    // pass over an entry without reporting it as refused.
    bool IsValid = true;
    /// The entry's message is already part of the line.
    bool HasMessage = false;
};

Outcome Invalid(std::string line) {
    return {.Line = std::move(line), .IsValid = false};
}

std::string TextOf(const Json& entry, std::string_view key) {
    return AsText(Member(entry, key));
}

// A missing or unreadable number becomes 0, so callers cannot tell it from a real 0.
// GrantRandomFragments, for one, takes a count of 0 as one card.
int NumberOf(const Json& entry, std::string_view key) {
    return ParseInt(TextOf(entry, key)).value_or(0);
}

Outcome GrantCard(const Json& entry) {
    std::string name = TextOf(entry, "name");
    // The ending "Onyx" asks for the Onyx form and is no part of the card's name: "Golem:Onyx"
    // becomes "Golem:" and then "Golem". ReplaceAll removes every occurrence, not just the last.
    const bool isOnyx = name.ends_with("Onyx");
    if (isOnyx) name = ReplaceAll(name, "Onyx", "");
    if (isOnyx && name.ends_with(':')) name = ReplaceAll(name, ":", "");

    std::string levelText = TextOf(entry, "level");
    // Captures by reference, so a call made after the cap below reports the lowered level.
    const auto describe = [&] {
        return levelText == "fusion" ? Localized("PlayerCredit_FusionCard", {{"name", name}})
                                     : Localized("PlayerCredit_Card", {{"name", name}, {"level", levelText}});
    };
    auto& gameData = GameDataManager::Instance();
    // The name is looked up first, so MakeCard is called just for names that the card data holds.
    const CardPtr card = gameData.AlchemyCardData().contains(name) ? MakeCard(name) : nullptr;
    // An unknown card is of the default type, which caps the level that its line shows.
    const AlchemyCardType type = card ? card->CardType : AlchemyCardType{};
    int level = NumberOf(entry, "level");
    // The number and the text are lowered together, so the report matches the grant: with a
    // maximum of 6, a request for level 9 gives and shows 6.
    if (const int maximum = gameData.Settings().CardLevelSettings.GetCardMaxLevel(type); maximum < level) {
        level = maximum;
        levelText = std::to_string(maximum);
    }
    if (!card) return Invalid(describe());
    if (isOnyx) card->BoostToOnyx(false);
    card->IncreaseCardToLevel(level);
    // The rank is worked out from the level set just above, so this must come after it. A rank of
    // 0 leaves the card's fusion rank as it was.
    if (const int rank = card->GetFusionRankFromLevel(); rank > 0) card->SetFusionRank(rank);
    CurrentPlayer().AddCardToLibrary(card, GameFeature);
    return {describe(), describe()};
}

std::string FragmentsLine(const std::string& amount, const std::string& cardName) {
    return Localized("PlayerCredit_Fragments", {{"fragmentsAmount", amount}, {"cardName", cardName}});
}

Outcome GrantFragments(const Json& entry) {
    const std::string name = TextOf(entry, "name");
    const int amount = NumberOf(entry, "amount");
    std::string line = FragmentsLine(TextOf(entry, "amount"), name);
    // An empty name is refused before the player is touched; otherwise the attempt itself decides
    // whether the entry is valid.
    if (name.empty() || !CurrentPlayer().TryAddFragmentsByName(name, amount, ResourceCategory, GameFeature)) {
        return Invalid(std::move(line));
    }
    return {std::move(line), fmt::format("{} {}'s fragments", amount, name)};
}

Outcome GrantRandomFragments(const Json& entry) {
    // A copy, because drawn cards are erased from it so that none comes up twice.
    std::vector<std::string> pool = GameDataManager::Instance().FragmentData().Pool;
    if (pool.empty()) return {};
    const int asked = NumberOf(entry, "randomCards");
    // A negative count draws no card.
    const int cardCount = std::min(asked == 0 ? 1 : asked, static_cast<int>(pool.size()));
    // The split rounds towards zero: 100 over 3 cards gives 33 each, and the remaining 1 is not
    // granted. If the pool holds just 2 cards, each gets 50. The divisor cannot be 0, since a
    // count of 0 has become 1 and the pool is not empty.
    const int amount = NumberOf(entry, "amount") / cardCount;

    // The entry's message heads the list of cards here, and HasMessage keeps ProcessPlayerCredit
    // from adding it a second time.
    Outcome outcome{.Line = TextOf(entry, "message") + ":", .HasMessage = true};
    for (int i = 0; i < cardCount; ++i) {
        const auto card = pool.begin() + static_cast<std::ptrdiff_t>(RulesRandom().Index(pool.size()));
        CurrentPlayer().TryAddFragmentsByName(*card, amount, ResourceCategory, "popup");
        outcome.Tracking += fmt::format("\n{} {}'s fragments", amount, *card);
        outcome.Line += "\n    " + FragmentsLine(std::to_string(amount), *card);
        // Erased last, because the iterator that the lines above read through is invalid
        // afterwards.
        pool.erase(card);
    }
    return outcome;
}

Outcome GrantCardPack(const Json& entry) {
    const auto describe = [](const std::string& name) {
        return Localized("PlayerCredit_CardPack", {{"shopItemName", name}});
    };
    const std::string key = TextOf(entry, "name");
    const auto item = ShopManager::Instance().GetShopItemWithKey(key);
    // An item sold for cash is refused just like an unknown key, and the refused line then names
    // the key from the entry.
    if (!item || item->IsCash) return Invalid(describe(key));
    ShopManager::Instance().GrantFreePack(item, "Player Credits", "free", GameFeature);
    return {describe(item->DisplayName), describe(item->DisplayName)};
}

void ChangeBalance(std::string_view type, int amount) {
    auto& currencies = CurrenciesManager::Instance();
    const bool earns = amount > 0;
    // The lowest int has no positive counterpart, so std::abs could not represent the result. It
    // is raised by one first: with a 32-bit int, -2147483648 spends 2147483647.
    const int size = std::abs(std::max(amount, -std::numeric_limits<int>::max()));
    if (type == "coins") {
        earns ? currencies.EarnedCoins(size, GameFeature, ResourceCategory)
              : currencies.SpendCoins(size, GameFeature, ResourceCategory);
    } else if (type == "gems") {
        earns ? currencies.EarnedGems(size, GameFeature, ResourceCategory)
              : currencies.SpendGems(size, GameFeature, ResourceCategory);
    } else if (type == "orbs") {
        earns ? currencies.EarnedPVPCurrency(size, GameFeature, ResourceCategory)
              : currencies.SpendPVPCurrency(size, GameFeature, ResourceCategory);
    } else if (type == "skulls") {
        earns ? currencies.EarnedHeroicCurrency(size, GameFeature, ResourceCategory)
              : currencies.SpendHeroicCurrency(size, GameFeature, ResourceCategory);
    } else {
        earns ? currencies.EarnedDust(size, GameFeature, ResourceCategory)
              : currencies.SpendDust(size, GameFeature, ResourceCategory);
    }
}

Outcome GrantCurrency(const Json& entry, const std::string& type) {
    static constexpr std::array Currencies{"coins", "gems", "orbs", "skulls", "dust"};
    // ChangeBalance treats any type it does not name as dust, so unknown types must stop here. A
    // new currency needs both an entry in this list and a branch there.
    if (std::ranges::count(Currencies, type) == 0) return {};
    const int amount = NumberOf(entry, "amount");
    if (amount != 0) ChangeBalance(type, amount);

    Outcome outcome{.Tracking = fmt::format("{} {}", amount, type)};
    // Builds the string key by raising the first letter: "coins" gives "PlayerCredit_Coins".
    const std::string lineId = "PlayerCredit_" + ToUpper(type.substr(0, 1)) + type.substr(1);
    // A deduction has no line of its own: -50 coins is tracked as "-50 coins", and the summary
    // shows just the entry's message.
    if (amount > 0) outcome.Line = Localized(lineId, {{"amount", TextOf(entry, "amount")}});
    return outcome;
}

Outcome Grant(const Json& entry, std::set<std::string>& modifiedCurrencies) {
    const std::string type = TextOf(entry, "type");
    if (type == "card") return GrantCard(entry);
    if (type == "cardPack") return GrantCardPack(entry);
    if (type == "fragments") return GrantFragments(entry);
    if (type == "randomfragments") return GrantRandomFragments(entry);
    // The exact fragment types were handled above. Any other type that contains the word is passed
    // over, so it is not recorded as a currency.
    if (Contains(type, "fragments")) return {};
    modifiedCurrencies.insert(type);
    return GrantCurrency(entry, type);
}

}  // namespace

MessagesManager::CreditResult MessagesManager::ProcessPlayerCredit(const JsonArray& creditData) {
    CreditResult result{.Summary = Localized("PlayerCredit_Intro") + "\n"};
    // A refused entry does not stop the rest: its line waits here while the loop goes on, and all
    // such lines end the summary under one heading.
    std::string invalidLines;
    for (const Json& entry : creditData) {
        if (!result.Tracking.empty()) result.Tracking += ", ";
        const Outcome outcome = Grant(entry, result.ModifiedCurrencies);
        if (!outcome.IsValid) {
            invalidLines += "\n" + outcome.Line;
            continue;
        }
        result.Summary += fmt::format("{} {}\n", outcome.Line, outcome.HasMessage ? "" : TextOf(entry, "message"));
        result.Tracking += outcome.Tracking;
    }
    if (!invalidLines.empty()) {
        const std::string invalid = Localized("PlayerCredit_InvalidRewards") + invalidLines;
        result.Summary += "\n" + invalid + "\n";
        Log::Info("{}", invalid);
        Log::Error("Invalid Player Credits");
    }
    Log::Info("{}", result.Summary);
    return result;
}

}  // namespace Halvery::Vantrel
