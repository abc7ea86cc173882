#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cards/model/card_fwd.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/no_copies.hpp"
#include "framework/utility/utility.hpp"
#include "player/currencies/reward_types.hpp"

namespace Halvery::Vantrel {

struct AlchemyCardInfo;
class IBattleCardStatusEffect;

/// Every card of the game, whether owned, in a hand, in a reward or in the shop. Make one with `MakeCard`.
class AlchemyCard : public std::enable_shared_from_this<AlchemyCard>, private Engine::NoCopies {
public:
    static constexpr const char* CardRarityCommon = "Common";
    static constexpr const char* CardRarityUncommon = "Uncommon";
    static constexpr const char* CardRarityRare = "Rare";
    static constexpr const char* CardRarityDiamond = "Diamond";
    static constexpr const char* CardRarityOnyx = "Onyx";
    static constexpr std::array RarityOrder{CardRarityCommon, CardRarityUncommon, CardRarityRare, CardRarityDiamond,
                                            CardRarityOnyx};
    static constexpr auto UpgradeCardRarities = RarityOrder;
    static constexpr std::array FusionRankOrder{1, 2, 3, 4, 4};

    static constexpr float FullCardScale = 1.0f;
    static constexpr float EditDeckCardScale = 0.54347825f;
    static constexpr float SmallCardScale = 0.3f;

    static constexpr const char* CardAcquireDate = "AcquireDate";
    static constexpr const char* CardIsStarter = "IsStarter";

    /// No name, data or flags until `Init`.
    AlchemyCard() = default;
    explicit AlchemyCard(const std::string& cardName);
    /// Shows a definition (which may be null) without looking at the game data.
    AlchemyCard(std::string cardName, const AlchemyCardInfo* cardInfo);
    virtual ~AlchemyCard() = default;

    /// Starts over at level 1 with new flags. An unknown name is reported and leaves the card without definition data.
    virtual void Init(const std::string& name);
    void SetDataFromTemplate(const AlchemyCardInfo& cardInfo);
    /// A fresh card of the same name, level and Onyx boost, without the flags, effects or combo sources.
    static CardPtr CopyCard(const CardPtr& card);

    const std::string& CardName() const { return cardName; }
    void SetCardName(std::string name) { cardName = std::move(name); }
    int CardNumberInt() const;
    std::string CardNumberAndLevelId() const;
    int TotalPower() const { return AttackPower + DefensePower; }
    std::string ToString() const;
    std::string ToDebugString() const;
    static std::string GetBGNamingConventionName(std::string_view cardName, std::string_view ipName);

    bool IsChampionCard() const { return CardType == AlchemyCardType::Hero; }
    bool IsActionCard() const { return CardType == AlchemyCardType::Action; }
    bool IsFinalFormCard() const { return CardType == AlchemyCardType::FinalForm; }
    virtual bool IsUpgrade() const { return false; }
    virtual bool IsCurrency() const { return false; }
    bool IsComboCard() const;
    static bool CanTypesCombo(AlchemyCardType type1, AlchemyCardType type2);
    /// With a rarity, only the combos whose result has that rarity.
    int GetComboCount(std::string_view rarity = {}) const;

    bool IsRarityCommon() const { return CardRarity == CardRarityCommon; }
    bool IsRarityUncommon() const { return CardRarity == CardRarityUncommon; }
    bool IsRarityRare() const { return CardRarity == CardRarityRare; }
    bool IsRarityDiamond() const { return CardRarity == CardRarityDiamond; }
    bool IsRarityOnyx() const { return CardRarity == CardRarityOnyx; }
    int RarityIndex() const { return RarityIndexOf(CardRarity); }
    /// The position in `RarityOrder`, or -1.
    static int RarityIndexOf(std::string_view rarity);
    static int GetFusionRankFromRarity(int rarityIndex);
    static int GetOrbCostFromRarity(int rarityIndex);

    template <class T>
    T GetCardFlag(std::string_view key) const {
        return Utility::GetValueForKey<T>(cardFlags, key);
    }
    template <class T>
    void SetCardFlag(std::string_view key, const T& value) {
        cardFlags[key] = ToJson(value);
    }
    void ClearCardFlag(std::string_view key);
    void OverrideFlags(JsonObject flags);
    const JsonObject& GetFlagsForSave() const { return cardFlags; }
    bool IsLTECard() const;
    bool IsBossCard() const;
    bool IsBossCard2() const;
    bool IsMap2() const;
    bool IsStarter() const;
    bool IsSeasonalExclusive(std::string_view season) const;
    DateTime GetDateAcquired() const;
    void SetFragment(int count);
    int GetFragment() const;
    bool IsFragmentCard() const { return GetFragment() > 0; }
    void SetUnowned();
    void SetOwned();
    bool IsUnowned() const;

    /// For a fresh card: takes a level step for each level from 2, whatever the current level.
    void UpgradeToLevel(int newLevel);
    /// Steps on from the current level, without regard to the maximum.
    void IncreaseCardToLevel(int newLevel);
    /// Rebuilds the stats from the definition, keeping an Onyx or Diamond boost.
    void SetCardLevel(int newLevel);
    void UpgradeCard();
    void UpgradeFragmentCard(int fragmentsToAdd);
    int MaxLevel() const;
    bool IsMaxLevel() const { return CardLevel == MaxLevel(); }
    /// The next level is reached by fusion, not by dust.
    bool IsFusionReady() const;
    int GetUpgradeStatBonusForRarity() const;
    void BoostToDiamond();
    void BoostToOnyx(bool isComboResult);

    int GetFusionRankFromLevel() const;
    int GetFusionRank() const;
    void SetFusionRank(int rank);
    void DisableFuseCard() { SetFusionRank(0); }
    bool IsFused() const { return GetFusionRank() > 0; }
    bool CanActivateFusionPower() const { return IsFinalFormCard() || IsFused(); }
    bool IsForcingFusionPower() const { return false; }
    std::optional<std::string> GetForcedFusionPowerType() const { return std::nullopt; }

    /// Levels beyond the maximum cost nothing more.
    int GetDustNeededToReachLevel(int targetLevel) const;
    int GetDustNeededForUpgrade(int targetLevel = 0) const;
    int GetDustNeededToReachCurrentLevel() const { return GetDustNeededToReachLevel(CardLevel); }
    virtual int GetDustValue() const;
    /// A level outside the table needs what the nearest one does.
    static int GetFragmentsNeededForLevel(int targetLevel);
    static int GetFragmentsNeededToReachLevel(int targetLevel);
    int MaximumDuplicates() const;

    /// Repairs a card that was filled member by member from an older save form.
    void OnDeserializedMethod();

    /// At most one effect of each class stays on the card.
    void AddOrOverwriteStatusEffect(std::shared_ptr<IBattleCardStatusEffect> newStatusEffect);
    void InheritStatusEffects(const CardPtr& otherCard);
    int GetAttackModifiedByStatusEffects() const;
    int GetDefenseModifiedByStatusEffects() const;
    void UpdateAndConsumeAttackDefenseStatusEffects();
    void OnRemovedFromHand();

    /// Makes this card the result of a combo of the two, given in either order.
    void UpdateCardFromComboSources(const CardPtr& comboSource1, const CardPtr& comboSource2);
    void UpdateCardArtFromHeroSource();
    void UpdateCardNameFromComboSource();
    /// A hero itself, the hero that a result was made from, or null.
    CardPtr GetHeroSource();
    const CardPtr& ActionComboSource() const { return actionComboSource; }

    std::string DisplayName;
    std::string PrefixName;
    std::string FormattedDisplayName;
    std::string CardRarity;
    std::string CardImage;
    std::string CardDescription;
    std::string CardNumber;
    std::string IP;
    AlchemyCardType CardType = AlchemyCardType::None;
    Vantrel::ActionCategory ActionCategory = ActionCategory::None;
    bool UseHeroCardArt = false;
    std::string OverrideCardArtState;
    int AttackPower = 0;
    int DefensePower = 0;
    int CardLevel = 1;
    bool AliasFull = false;
    bool AliasNormal = false;
    bool AliasIcon = false;
    std::set<std::string> Traits;
    std::string FusionAbility;
    /// From level and rarity alone, before battle effects.
    int BaseAttackPower = 0;
    int BaseDefensePower = 0;
    /// In the order they were added, each once.
    std::vector<std::shared_ptr<IBattleCardStatusEffect>> StatusEffects;
    bool IsFeatured = false;

private:
    void SetStats(int attack, int defense);
    void StepToLevel(int level);
    void StepThroughLevels(int first, int last);
    void Boost(const char* rarity, int bonus);

    std::string cardName;
    /// Mutable: a read leaves the value converted to the type it was read as.
    mutable JsonObject cardFlags;
    CardPtr heroComboSource;
    CardPtr actionComboSource;
};

/// An upgrade boost of one rarity.
class UpgradeAlchemyCard : public AlchemyCard {
public:
    UpgradeAlchemyCard() = default;
    explicit UpgradeAlchemyCard(const std::string& rarity);

    void Init(const std::string& rarity) override;
    bool IsUpgrade() const override { return true; }
    int GetDustValue() const override;
};

/// A dust reward shown as a card.
class CurrencyCard : public AlchemyCard {
public:
    static constexpr std::string_view PseudoCardName = "Currency";

    explicit CurrencyCard(RewardTypes rewardType);

    bool IsCurrency() const override { return true; }
};

/// A level 1 card from the game data's definition of that name.
CardPtr MakeCard(const std::string& cardName);
CardPtr MakeUpgradeCard(const std::string& rarity);

/// The maximum level of the card type that goes highest.
int HighestCardLevel();
/// Whether reaching this level fuses a card.
bool IsFusionLevel(int level);

/// Whether the list holds this very card.
bool HoldsCard(const CardList& cards, const CardPtr& card);

}  // namespace Halvery::Vantrel
