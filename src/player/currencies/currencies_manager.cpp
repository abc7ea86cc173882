/*
 * Keeps the player's currency balances and records what happens to them. A table describes the
 * currencies: where the balance sits on the player, which event tells of changes and which
 * counters apply. The named Earned and Spend methods gather the analytics details into a Context
 * and call Earn or Spend, which update the counters and then go through Apply. There both
 * directions meet: it writes the new balance, informs analytics and raises the event, in that
 * order. Balances and counters live on the current player, not in the manager.
 */
#include "player/currencies/currencies_manager.hpp"

#include <algorithm>
#include <limits>

#include "app/analytics/analytics_manager.hpp"
#include "player/currencies/currency_config.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

using Manager = CurrenciesManager;

// Balance and Changed are pointers to members, so a row names a place without being tied to one
// player or manager; the object is supplied at the time of use with .* or ->*.
struct Currency {
    std::string_view Name;
    RewardTypes RewardType;
    const char* ResourceType;
    int Player::* Balance;
    Manager::ChangeEvent Manager::* Changed;
    // The counters are keys of user flags on the player, where the running totals are kept, so a
    // changed key would no longer reach the total stored under the old one.
    const char* BoughtCounter;
    const char* EarnedCounter;
    const char* SpentCounter;
    // Null for a currency without an achievement total, which Earn tests for; the Coins and Dust
    // rows set it.
    const char* AchievementCounter = nullptr;
};

// Names and reward types must stay unique, since a search stops at the first match. The order of
// the rows does not matter, but a new currency also needs a branch in the EarnedCurrency overload
// that takes a name.
const Currency Currencies[] = {
    {CurrencyNames::Coins, RewardTypes::Coins, "coin", &Player::CurrencyBalance, &Manager::OnCoinsChange,
     Manager::PlayerSoftCurrencyBought, Manager::PlayerSoftCurrencyEarned, Manager::PlayerSoftCurrencySpent,
     Manager::PlayerSoftCurrencyAchievement},
    {CurrencyNames::Gems, RewardTypes::Gems, "gem", &Player::PremiumBalance, &Manager::OnGemsChange,
     Manager::PlayerHardCurrencyBought, Manager::PlayerHardCurrencyEarned, Manager::PlayerHardCurrencySpent},
    {CurrencyNames::Dust, RewardTypes::Dust, "dust", &Player::DustBalance, &Manager::OnDustCurrencyChange,
     Manager::PlayerDustBought, Manager::PlayerDustEarned, Manager::PlayerDustSpent, Manager::PlayerDustAchievement},
    {CurrencyNames::Orbs, RewardTypes::Orbs, "dark_orb", &Player::PVPCurrencyBalance, &Manager::OnPVPCurrencyChange,
     Manager::PlayerPVPCurrencyBought, Manager::PlayerPVPCurrencyEarned, Manager::PlayerPVPCurrencySpent},
    // Skulls have no earned counter of their own; saves have always counted them with the orbs.
    {CurrencyNames::Skulls, RewardTypes::Skulls, "heroic_skull", &Player::HeroicCurrencyBalance,
     &Manager::OnHeroicCurrencyChange, Manager::PlayerHeroicCurrencyBought, Manager::PlayerPVPCurrencyEarned,
     Manager::PlayerHeroicCurrencySpent},
    {CurrencyNames::Keys, RewardTypes::PortalKey, "portal_key", &Player::SpinsPurchased, &Manager::OnLTECurrencyChange,
     Manager::PlayerLTECurrencyBought, Manager::PlayerLTECurrencyEarned, Manager::PlayerLTECurrencySpent},
};

// Gives a pointer into the static table, or null for an unknown name. GetChangeEvent and
// GetCurrencyValue allow for null; SetBalance, Earn, Spend and Apply dereference at once and so
// need a name from the table.
const Currency* Find(std::string_view name) {
    const auto* found = std::ranges::find(Currencies, name, &Currency::Name);
    return found == std::end(Currencies) ? nullptr : found;
}

int SaturatingAdd(int a, int b) {
    using Limits = std::numeric_limits<int>;
    // The sum is formed in 64 bits, where two ints cannot overflow, and then clamped: 2147483600
    // plus 100 is 2147483700, which becomes 2147483647. In plain int the overflow would be
    // undefined behaviour.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, Limits::min(), Limits::max()));
}

void AddToCounter(const char* key, int amount) {
    Player& player = CurrentPlayer();
    player.SetUserFlag(key, SaturatingAdd(player.GetUserFlag<int>(key), amount));
}

void LogEarned(const std::string& name, int total, int increase) {
    Log::Info("{} Earned Currency - Name[{}] Total[{}] Increase[{}]", Manager::LogTag(), name, total, increase);
}

void LogSpent(const std::string& name, int total, int decrease) {
    Log::Info("{} Spent Currency - Name[{}] Total[{}] Decrease[{}]", Manager::LogTag(), name, total, decrease);
}

}  // namespace

/// What analytics are told of a change.
struct CurrenciesManager::Context {
    // The methods below fill this by position, so the order of the members matters: swapping two
    // strings would still compile but send analytics the wrong values.
    std::string GameFeature;
    std::string ResourceCategory;
    const CardPackShopItem* ItemData = nullptr;
    std::string ItemIdOverride;
    std::string EventsTrackType;
    std::optional<int> EventsTier;
    std::string EventsID;
};

const CurrencyConfig& CurrenciesManager::Config() const {
    return CurrencyConfig::Shipped();
}

// Points at the event inside this manager, so the pointer must not be kept beyond the manager's
// life. An unknown name gives null.
CurrenciesManager::ChangeEvent* CurrenciesManager::GetChangeEvent(std::string_view currencyName) {
    const Currency* currency = Find(currencyName);
    return currency ? &(this->*currency->Changed) : nullptr;
}

int CurrenciesManager::GetCurrencyValue(std::string_view currencyName) const {
    const Currency* currency = Find(currencyName);
    // An unknown name gives -1, which keeps it apart from an empty balance of 0.
    return currency ? CurrentPlayer().*currency->Balance : -1;
}

// Writes the balance alone; analytics and the change event are left to Apply.
void CurrenciesManager::SetBalance(std::string_view currencyName, int value) {
    CurrentPlayer().*Find(currencyName)->Balance = value;
}

// The counters change before Apply raises the event, so listeners already see the new totals. 100
// coins with the category "paid" add 100 to the bought counter and are announced as Purchase; with
// another category they go to the earned and achievement counters and are announced as Earn.
void CurrenciesManager::Earn(std::string_view currencyName, int amount, const Context& context) {
    const Currency& currency = *Find(currencyName);
    const bool isPaid = context.ResourceCategory == "paid";
    AddToCounter(isPaid ? currency.BoughtCounter : currency.EarnedCounter, amount);
    if (!isPaid && currency.AchievementCounter) AddToCounter(currency.AchievementCounter, amount);
    Apply(currencyName, amount, isPaid ? CurrencyChange::Purchase : CurrencyChange::Earn, context);
}

// The cost is given as a positive number: the spent counter grows by it, and Apply gets it
// negated. A cost of 30 on a balance of 100 adds 30 to the counter and leaves 70. The balance is
// not consulted here, so whether the player can afford the cost must be settled beforehand.
void CurrenciesManager::Spend(std::string_view currencyName, int cost, const Context& context) {
    AddToCounter(Find(currencyName)->SpentCounter, cost);
    Apply(currencyName, -cost, CurrencyChange::Spend, context);
}

void CurrenciesManager::Apply(std::string_view currencyName, int amount, CurrencyChange change,
                              const Context& context) {
    const Currency& currency = *Find(currencyName);
    const int start = GetCurrencyValue(currencyName);
    const int end = SaturatingAdd(start, amount);
    // Stored before analytics and listeners hear of the change, so a listener that reads the
    // balance back gets the new value. An amount of 0 still goes through all these steps.
    SetBalance(currencyName, end);
    Analytics().SendResourceChangeEvent(currency.ResourceType, context.ResourceCategory, amount, start, end,
                                        context.GameFeature, context.ItemData, context.ItemIdOverride,
                                        context.EventsTrackType, context.EventsTier, context.EventsID);
    (this->*currency.Changed).Raise(end, amount, change);
}

void CurrenciesManager::EarnedCurrency(RewardTypes currencyType, int currencyIncrease, const std::string& gameFeature,
                                       const std::string& resourceCategory, const CardPackShopItem* itemData,
                                       const std::string& itemIdOverride) {
    const auto* currency = std::ranges::find(Currencies, currencyType, &Currency::RewardType);
    // A type without a row becomes a name that the other overload does not know, so it is logged
    // there, type included, and nothing changes.
    const std::string name = currency == std::end(Currencies) ? fmt::format("Unsupported Currency {}", currencyType)
                                                              : std::string(currency->Name);
    EarnedCurrency(name, currencyIncrease, gameFeature, resourceCategory, itemData, itemIdOverride);
}

void CurrenciesManager::EarnedCurrency(std::string_view currencyName, int currencyIncrease,
                                       const std::string& gameFeature, const std::string& resourceCategory,
                                       const CardPackShopItem* itemData, const std::string& itemIdOverride) {
    // Goes through the named methods instead of calling Earn, which keeps their log lines. They
    // must share one signature, because the conditional yields a single pointer type.
    const auto earn = currencyName == CurrencyNames::Coins    ? &Manager::EarnedCoins
                      : currencyName == CurrencyNames::Gems   ? &Manager::EarnedGems
                      : currencyName == CurrencyNames::Dust   ? &Manager::EarnedDust
                      : currencyName == CurrencyNames::Orbs   ? &Manager::EarnedPVPCurrency
                      : currencyName == CurrencyNames::Skulls ? &Manager::EarnedHeroicCurrency
                      : currencyName == CurrencyNames::Keys   ? &Manager::EarnedLTECurrency
                                                              : nullptr;
    if (!earn) {
        Log::Error("{} Unsupported currency name on earned - currencyName[{}] currencyIncrease[{}]", LogTag(),
                   currencyName, currencyIncrease);
        return;
    }
    (this->*earn)(currencyIncrease, gameFeature, resourceCategory, itemData, itemIdOverride, {}, {}, {});
}

void CurrenciesManager::EarnedCoins(int amount, const std::string& gameFeature, const std::string& resourceCategory,
                                    const CardPackShopItem* itemData, const std::string& itemIdOverride,
                                    const std::string& eventsTrackType, std::optional<int> eventsTier,
                                    const std::string& eventsID) {
    Earn(CurrencyNames::Coins, amount,
         {gameFeature, resourceCategory, itemData, itemIdOverride, eventsTrackType, eventsTier, eventsID});
    // Read after Earn, so the total includes this increase.
    Log::Info("Earned Coins! Total: {}", CurrencyBalance());
}

void CurrenciesManager::EarnedGems(int amount, const std::string& gameFeature, const std::string& resourceCategory,
                                   const CardPackShopItem* itemData, const std::string& itemIdOverride,
                                   const std::string& eventsTrackType, std::optional<int> eventsTier,
                                   const std::string& eventsID) {
    Earn(CurrencyNames::Gems, amount,
         {gameFeature, resourceCategory, itemData, itemIdOverride, eventsTrackType, eventsTier, eventsID});
    Log::Info("Earned Gems! Total: {}", PremiumBalance());
}

void CurrenciesManager::EarnedDust(int amount, const std::string& gameFeature, const std::string& resourceCategory,
                                   const CardPackShopItem* itemData, const std::string& itemIdOverride,
                                   const std::string& eventsTrackType, std::optional<int> eventsTier,
                                   const std::string& eventsID) {
    Earn(CurrencyNames::Dust, amount,
         {gameFeature, resourceCategory, itemData, itemIdOverride, eventsTrackType, eventsTier, eventsID});
    // The configured name is only for the log; the lookup in the table uses CurrencyNames::Dust.
    LogEarned(Config().DustCurrencyName, DustBalance(), amount);
}

void CurrenciesManager::EarnedPVPCurrency(int amount, const std::string& gameFeature,
                                          const std::string& resourceCategory, const CardPackShopItem* itemData,
                                          const std::string& itemIdOverride, const std::string& eventsTrackType,
                                          std::optional<int> eventsTier, const std::string& eventsID) {
    Earn(CurrencyNames::Orbs, amount,
         {gameFeature, resourceCategory, itemData, itemIdOverride, eventsTrackType, eventsTier, eventsID});
}

void CurrenciesManager::EarnedHeroicCurrency(int amount, const std::string& gameFeature,
                                             const std::string& resourceCategory, const CardPackShopItem* itemData,
                                             const std::string& itemIdOverride, const std::string& eventsTrackType,
                                             std::optional<int> eventsTier, const std::string& eventsID) {
    // Shares its earned counter with the Orbs row: 5 orbs and 3 skulls, none of them paid for,
    // raise it by 8.
    Earn(CurrencyNames::Skulls, amount,
         {gameFeature, resourceCategory, itemData, itemIdOverride, eventsTrackType, eventsTier, eventsID});
}

void CurrenciesManager::EarnedLTECurrency(int amount, const std::string& gameFeature,
                                          const std::string& resourceCategory, const CardPackShopItem* itemData,
                                          const std::string& itemIdOverride, const std::string& eventsTrackType,
                                          std::optional<int> eventsTier, const std::string& eventsID) {
    // The balance of the Keys row is Player::SpinsPurchased, so that is the field this raises.
    Earn(CurrencyNames::Keys, amount,
         {gameFeature, resourceCategory, itemData, itemIdOverride, eventsTrackType, eventsTier, eventsID});
    LogEarned(Config().LteCurrencyName, LTEKeyBalance(), amount);
}

void CurrenciesManager::SpendCoins(int cost, const std::string& gameFeature, const std::string& resourceCategory,
                                   const CardPackShopItem* itemData, const std::string& itemIdOverride) {
    // The four values fill the first members of Context; the event details keep their defaults,
    // empty texts and no tier. The other Spend methods do the same.
    Spend(CurrencyNames::Coins, cost, {gameFeature, resourceCategory, itemData, itemIdOverride});
}

void CurrenciesManager::SpendGems(int cost, const std::string& gameFeature, const std::string& resourceCategory,
                                  const CardPackShopItem* itemData, const std::string& itemIdOverride) {
    Spend(CurrencyNames::Gems, cost, {gameFeature, resourceCategory, itemData, itemIdOverride});
}

void CurrenciesManager::SpendDust(int cost, const std::string& gameFeature, const std::string& resourceCategory,
                                  const CardPackShopItem* itemData, const std::string& itemIdOverride) {
    Spend(CurrencyNames::Dust, cost, {gameFeature, resourceCategory, itemData, itemIdOverride});
    // Logged after the balance has fallen, with the cost as a positive number: spending 40 of 100
    // gives a total of 60 and a decrease of 40.
    LogSpent(Config().DustCurrencyName, DustBalance(), cost);
}

void CurrenciesManager::SpendPVPCurrency(int cost, const std::string& gameFeature, const std::string& resourceCategory,
                                         const CardPackShopItem* itemData, const std::string& itemIdOverride) {
    Spend(CurrencyNames::Orbs, cost, {gameFeature, resourceCategory, itemData, itemIdOverride});
}

void CurrenciesManager::SpendHeroicCurrency(int cost, const std::string& gameFeature,
                                            const std::string& resourceCategory, const CardPackShopItem* itemData,
                                            const std::string& itemIdOverride) {
    Spend(CurrencyNames::Skulls, cost, {gameFeature, resourceCategory, itemData, itemIdOverride});
}

void CurrenciesManager::SpendLTECurrency(int cost, const std::string& gameFeature, const std::string& resourceCategory,
                                         const CardPackShopItem* itemData, const std::string& itemIdOverride) {
    // Takes from the same balance that EarnedLTECurrency adds to, and counts the cost under
    // PlayerLTECurrencySpent.
    Spend(CurrencyNames::Keys, cost, {gameFeature, resourceCategory, itemData, itemIdOverride});
    LogSpent(Config().LteCurrencyName, LTEKeyBalance(), cost);
}

}  // namespace Halvery::Vantrel
