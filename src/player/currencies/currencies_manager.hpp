/*
 * Declares how features read, set, earn and spend six currencies. A currency is identified by its
 * text in `CurrencyNames`, and the balance accessors are thin wrappers that pass that text to
 * `GetCurrencyValue` or `SetBalance`. Earning and spending go through methods that also take the
 * feature, the resource category and optional item details, while listeners subscribe to one event
 * per currency. The private `Earn`, `Spend` and `Apply` work by name as well, with a `Context`
 * carried alongside. No balance is a member here; the one private field is the manager's state.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/singleton.hpp"
#include "player/currencies/reward_types.hpp"

namespace Halvery::Vantrel {

// Forward declarations are enough because the header uses both types only through pointers and
// references; code that reads a member of `Config()` must include the full definition itself.
struct CardPackShopItem;
struct CurrencyConfig;

/// Only what comes with the resource category "paid" is a purchase.
NAMED_ENUM(CurrencyChange, Purchase, Earn, Spend);

namespace CurrencyNames {

// These texts are the lookup keys, and the accessors below tie them to other words: `Orbs` is the
// PVP currency, `Skulls` the heroic one, `Keys` the LTE one. They are plain `const char*`, so `==`
// between two of them compares addresses; the methods take `std::string_view`, which compares
// characters.
inline constexpr const char* Coins = "Coins";
inline constexpr const char* Gems = "Gems";
inline constexpr const char* Dust = "Dust";
inline constexpr const char* Orbs = "Orbs";
inline constexpr const char* Skulls = "Skulls";
inline constexpr const char* Keys = "Keys";

}  // namespace CurrencyNames

/// The one place through which features earn and spend currencies. It neither saves nor checks that a balance suffices.
class CurrenciesManager : public Singleton<CurrenciesManager>, public IManager {
public:
    /// The new balance, the signed amount and the kind of change.
    using ChangeEvent = Event<int, int, CurrencyChange>;

    // The user flags that hold the lifetime counters.
    static constexpr const char* PlayerSoftCurrencyBought = "playerSoftCurrencyBought";
    // Each string is itself the flag's key, so changing one would start a new count and leave the
    // old one behind. The kinds differ by currency: soft currency and dust also have an
    // achievement counter, and the heroic currency has bought and spent alone.
    static constexpr const char* PlayerSoftCurrencyEarned = "playerSoftCurrencyEarned";
    static constexpr const char* PlayerSoftCurrencyAchievement = "playerSoftCurrencyAchievement";
    static constexpr const char* PlayerSoftCurrencySpent = "playerSoftCurrencySpent";
    static constexpr const char* PlayerHardCurrencyBought = "playerHardCurrencyBought";
    static constexpr const char* PlayerHardCurrencyEarned = "playerHardCurrencyEarned";
    static constexpr const char* PlayerHardCurrencySpent = "playerHardCurrencySpent";
    static constexpr const char* PlayerDustBought = "playerDustBought";
    static constexpr const char* PlayerDustEarned = "playerDustEarned";
    static constexpr const char* PlayerDustAchievement = "playerDustAchievement";
    static constexpr const char* PlayerDustSpent = "playerDustSpent";
    static constexpr const char* PlayerPVPCurrencyBought = "playerPVPCurrencyBought";
    static constexpr const char* PlayerPVPCurrencyEarned = "playerPVPCurrencyEarned";
    static constexpr const char* PlayerPVPCurrencySpent = "playerPVPCurrencySpent";
    static constexpr const char* PlayerHeroicCurrencyBought = "playerHeroicCurrencyBought";
    static constexpr const char* PlayerHeroicCurrencySpent = "playerHeroicCurrencySpent";
    static constexpr const char* PlayerLTECurrencyBought = "playerLTECurrencyBought";
    static constexpr const char* PlayerLTECurrencyEarned = "playerLTECurrencyEarned";
    static constexpr const char* PlayerLTECurrencySpent = "playerLTECurrencySpent";

    // The arguments do not say which currency changed, which is why each has its own event. In the
    // order given by `ChangeEvent`, `(70, -30, Spend)` tells a listener that 30 were spent and 70
    // remain.
    ChangeEvent OnCoinsChange;
    ChangeEvent OnGemsChange;
    ChangeEvent OnDustCurrencyChange;
    ChangeEvent OnPVPCurrencyChange;
    ChangeEvent OnHeroicCurrencyChange;
    ChangeEvent OnLTECurrencyChange;

    ManagerStates CurrentState() const override { return state; }
    // Nothing is loaded here: the state flips at once, the loading-text callback is ignored, and a
    // second call changes nothing more.
    void Initialize(LoadingTextFn = {}) override { state = ManagerStates::Initialized; }

    const CurrencyConfig& Config() const;
    /// Null for an unknown name.
    ChangeEvent* GetChangeEvent(std::string_view currencyName);
    /// -1 for an unknown name.
    int GetCurrencyValue(std::string_view currencyName) const;

    // Setting a balance raises no event and touches no counter.
    int CurrencyBalance() const { return GetCurrencyValue(CurrencyNames::Coins); }
    // Takes the whole new balance, not a difference. Code that grants or charges an amount belongs
    // in the `Earned` and `Spend` methods, which carry the feature and category along.
    void SetCurrencyBalance(int value) { SetBalance(CurrencyNames::Coins, value); }
    int PremiumBalance() const { return GetCurrencyValue(CurrencyNames::Gems); }
    void SetPremiumBalance(int value) { SetBalance(CurrencyNames::Gems, value); }
    int DustBalance() const { return GetCurrencyValue(CurrencyNames::Dust); }
    void SetDustBalance(int value) { SetBalance(CurrencyNames::Dust, value); }
    int PVPCurrencyBalance() const { return GetCurrencyValue(CurrencyNames::Orbs); }
    void SetPVPCurrencyBalance(int value) { SetBalance(CurrencyNames::Orbs, value); }
    int HeroicCurrencyBalance() const { return GetCurrencyValue(CurrencyNames::Skulls); }
    void SetHeroicCurrencyBalance(int value) { SetBalance(CurrencyNames::Skulls, value); }
    int LTEKeyBalance() const { return GetCurrencyValue(CurrencyNames::Keys); }
    void SetLTEKeyBalance(int value) { SetBalance(CurrencyNames::Keys, value); }

    // `gameFeature` and `resourceCategory` are neighbouring strings, so swapped arguments still
    // compile, although the category is what separates a purchase from an earning. `eventsTier` is
    // optional so that tier 0 stays distinct from no tier.
    void EarnedCoins(int amount, const std::string& gameFeature, const std::string& resourceCategory,
                     const CardPackShopItem* itemData = nullptr, const std::string& itemIdOverride = {},
                     const std::string& eventsTrackType = {}, std::optional<int> eventsTier = {},
                     const std::string& eventsID = {});
    void EarnedGems(int amount, const std::string& gameFeature, const std::string& resourceCategory,
                    const CardPackShopItem* itemData = nullptr, const std::string& itemIdOverride = {},
                    const std::string& eventsTrackType = {}, std::optional<int> eventsTier = {},
                    const std::string& eventsID = {});
    void EarnedDust(int amount, const std::string& gameFeature, const std::string& resourceCategory,
                    const CardPackShopItem* itemData = nullptr, const std::string& itemIdOverride = {},
                    const std::string& eventsTrackType = {}, std::optional<int> eventsTier = {},
                    const std::string& eventsID = {});
    void EarnedPVPCurrency(int amount, const std::string& gameFeature, const std::string& resourceCategory,
                           const CardPackShopItem* itemData = nullptr, const std::string& itemIdOverride = {},
                           const std::string& eventsTrackType = {}, std::optional<int> eventsTier = {},
                           const std::string& eventsID = {});
    void EarnedHeroicCurrency(int amount, const std::string& gameFeature, const std::string& resourceCategory,
                              const CardPackShopItem* itemData = nullptr, const std::string& itemIdOverride = {},
                              const std::string& eventsTrackType = {}, std::optional<int> eventsTier = {},
                              const std::string& eventsID = {});
    void EarnedLTECurrency(int amount, const std::string& gameFeature, const std::string& resourceCategory,
                           const CardPackShopItem* itemData = nullptr, const std::string& itemIdOverride = {},
                           const std::string& eventsTrackType = {}, std::optional<int> eventsTier = {},
                           const std::string& eventsID = {});
    // `RewardTypes` also holds kinds such as `Card` and `ResearchSlot` that match none of the
    // names in `CurrencyNames`. Both general overloads lack the `events` arguments, so a caller
    // with a track type, tier or ID to report needs the method for its currency.
    void EarnedCurrency(RewardTypes currencyType, int currencyIncrease, const std::string& gameFeature,
                        const std::string& resourceCategory, const CardPackShopItem* itemData = nullptr,
                        const std::string& itemIdOverride = {});
    void EarnedCurrency(std::string_view currencyName, int currencyIncrease, const std::string& gameFeature,
                        const std::string& resourceCategory, const CardPackShopItem* itemData = nullptr,
                        const std::string& itemIdOverride = {});

    // Compare the cost with the balance before calling, as for the other spend methods.
    void SpendCoins(int cost, const std::string& gameFeature, const std::string& resourceCategory,
                    const CardPackShopItem* itemData = nullptr, const std::string& itemIdOverride = {});
    void SpendGems(int cost, const std::string& gameFeature, const std::string& resourceCategory,
                   const CardPackShopItem* itemData = nullptr, const std::string& itemIdOverride = {});
    void SpendDust(int cost, const std::string& gameFeature, const std::string& resourceCategory,
                   const CardPackShopItem* itemData = nullptr, const std::string& itemIdOverride = {});
    void SpendPVPCurrency(int cost, const std::string& gameFeature, const std::string& resourceCategory,
                          const CardPackShopItem* itemData = nullptr, const std::string& itemIdOverride = {});
    void SpendHeroicCurrency(int cost, const std::string& gameFeature, const std::string& resourceCategory,
                             const CardPackShopItem* itemData = nullptr, const std::string& itemIdOverride = {});
    void SpendLTECurrency(int cost, const std::string& gameFeature, const std::string& resourceCategory,
                          const CardPackShopItem* itemData = nullptr, const std::string& itemIdOverride = {});

private:
    // Left incomplete here; a const reference needs no more, so its fields can change without
    // touching the users of this header.
    struct Context;

    void SetBalance(std::string_view currencyName, int value);
    void Earn(std::string_view currencyName, int amount, const Context& context);
    void Spend(std::string_view currencyName, int cost, const Context& context);
    // Takes the kind of change as an argument, unlike `Earn` and `Spend`, so purchase or earning
    // must be settled before the call.
    void Apply(std::string_view currencyName, int amount, CurrencyChange change, const Context& context);

    ManagerStates state = ManagerStates::Uninitialized;
};

}  // namespace Halvery::Vantrel
