/*
 * Builds cards and answers questions about them. Init stamps a card with the time and level 1,
 * finds the definition for its name and passes it to SetDataFromTemplate, which copies it partly
 * into plain members and partly into cardFlags. That JSON object is the state shared by the flag
 * getters and setters, so a value has to be read back as a type that fits what was written under
 * its key. Upgrade and currency cards look up no definition: they run the base Init with an empty
 * name and then fill in their own fields.
 */
#include "cards/model/alchemy_card.hpp"

#include <algorithm>

#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "app/net/time_manager.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/model/card_info.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "framework/popups/error_popup.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Halvery::Vantrel {
namespace {

// These keys are part of the flags handed out for saving, so a flag stored under an old spelling
// would no longer be found if the text changed.
constexpr std::string_view LTEFlag = "isLTECard";
constexpr std::string_view BossFlag = "isBossCard";
constexpr std::string_view Boss2Flag = "isBossCard2";
constexpr std::string_view Map2Flag = "isMap2Card";
constexpr std::string_view SeasonalFlag = "isSeasonal";
constexpr std::string_view FusionRankFlag = "fusionRank";
constexpr std::string_view FragmentFlag = "isFragment";
constexpr std::string_view UnownedFlag = "isUnowned";

struct RenamedCard {
    std::string_view LegacyName;
    std::string_view CurrentName;
};

/// Lets saves that hold a card's former name find its definition.
constexpr std::array<RenamedCard, 0> RenamedCards{};

// A name without an entry comes back unchanged, which is every name while the table is empty. The
// result views either the argument or the table, so it must not outlive the argument.
std::string_view CurrentNameOf(std::string_view name) {
    const auto renamed = std::ranges::find(RenamedCards, name, &RenamedCard::LegacyName);
    return renamed == RenamedCards.end() ? name : renamed->CurrentName;
}

const char* TruthText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// The set drops duplicates, so a definition may list its franchise or type among its traits as
// well without the card getting it twice.
std::set<std::string> AlchemyCardInfo::FullTraits() const {
    std::set<std::string> traits(Traits.begin(), Traits.end());
    if (!IP.empty()) traits.insert(IP);
    if (CardType != AlchemyCardType::None) traits.insert(ToString(CardType));
    if (ActionCategory != ActionCategory::None) traits.insert(ToString(ActionCategory));
    return traits;
}

// Null if there is no definition of that name; callers have to test for it.
const AlchemyCardInfo* FindCardInfo(const std::string& cardName) {
    return GameDataManager::Instance().AlchemyCardData().Find(cardName);
}

bool AlchemyCardIP::IsQUIB(std::string_view ip) {
    return EqualsIgnoreCase(ip, QUIB);
}
bool AlchemyCardIP::IsORVY(std::string_view ip) {
    return EqualsIgnoreCase(ip, Orvyfin);
}
bool AlchemyCardIP::IsWENK(std::string_view ip) {
    return EqualsIgnoreCase(ip, Wenkora);
}

CardPtr MakeCard(const std::string& cardName) {
    return std::make_shared<AlchemyCard>(cardName);
}
CardPtr MakeUpgradeCard(const std::string& rarity) {
    return std::make_shared<UpgradeAlchemyCard>(rarity);
}
bool HoldsCard(const CardList& cards, const CardPtr& card) {
    return std::ranges::find(cards, card) != cards.end();
}

AlchemyCard::AlchemyCard(const std::string& cardName) {
    AlchemyCard::Init(cardName);
}

// The parameter hides the member of the same name, so the move takes from the parameter. Init is
// not run: there is no acquire date and no renaming of former names, and with a null definition
// only the name is set.
AlchemyCard::AlchemyCard(std::string cardName, const AlchemyCardInfo* cardInfo) : cardName(std::move(cardName)) {
    if (cardInfo) SetDataFromTemplate(*cardInfo);
}

void AlchemyCard::Init(const std::string& name) {
    cardFlags.clear();
    SetCardFlag(CardAcquireDate, TimeManager::Instance().GetCurrentTime());
    CardLevel = 1;
    // The upgrade and currency cards rely on this exit: they get fresh flags, the date and level
    // 1, but no lookup and no error popup.
    if (name.empty()) return;

    // The new string is complete before it is assigned, so name may refer to this card's own
    // cardName.
    cardName = std::string(CurrentNameOf(name));
    // Returns from Init as well, so the popup below appears only for an unknown name. By then
    // cardName is already set.
    if (const AlchemyCardInfo* info = FindCardInfo(cardName)) return SetDataFromTemplate(*info);
    ErrorPopup::LogAndShow(fmt::format(
        "Card '{}' does not exists in AlchemyCardData! Deck will be broken and the game may malfunction from now on",
        cardName));
}

// Does not write cardName or CardLevel itself, and keeps flags it has no value for, such as the
// acquire date.
void AlchemyCard::SetDataFromTemplate(const AlchemyCardInfo& cardInfo) {
    DisplayName = cardInfo.DisplayName;
    PrefixName = cardInfo.PrefixName;
    FormattedDisplayName = cardInfo.FormattedDisplayName;
    CardImage = cardInfo.Picture;
    CardRarity = cardInfo.Rarity;
    SetStats(cardInfo.Attack, cardInfo.Defense);
    CardDescription = cardInfo.Description;
    AliasFull = cardInfo.AliasFullSize;
    AliasNormal = cardInfo.AliasNormalSize;
    AliasIcon = cardInfo.AliasIconSize;
    CardNumber = cardInfo.CardNum;
    IP = cardInfo.IP;
    CardType = cardInfo.CardType;
    ActionCategory = cardInfo.ActionCategory;
    UseHeroCardArt = cardInfo.UseHeroCardArt;
    OverrideCardArtState = cardInfo.OverrideCardArtState;
    Traits = cardInfo.FullTraits();
    SetCardFlag(LTEFlag, cardInfo.IsLTE);
    SetCardFlag(BossFlag, cardInfo.IsBoss);
    SetCardFlag(Boss2Flag, cardInfo.IsBoss2);
    SetCardFlag(Map2Flag, cardInfo.IsMap2);
    // Written only if the definition names a season, so the key can be absent, unlike the four
    // flags above.
    if (cardInfo.IsSeasonal) SetCardFlag(SeasonalFlag, *cardInfo.IsSeasonal);
    FusionAbility = cardInfo.FusionAbility;
    // Replaces the rank already in the flags, so a rank chosen by the caller has to be set after
    // this call.
    SetFusionRank(GetFusionRankFromLevel());
}

// Text that is not a number counts as 0. Upgrade cards have negative numbers.
int AlchemyCard::CardNumberInt() const {
    return ParseInt(CardNumber).value_or(0);
}
// Card number 12 at level 3 gives "12_3".
std::string AlchemyCard::CardNumberAndLevelId() const {
    return fmt::format("{}_{}", CardNumber, CardLevel);
}

std::string AlchemyCard::ToString() const {
    std::vector<std::string> flags;
    for (const auto& flag : cardFlags) {
        flags.push_back(fmt::format("[{}, {}]", std::string_view(flag.key()), WriteJson(flag.value())));
    }
    return fmt::format(
        "Card Name: {}\nIP: {}\nType: {}\nActionCategory: {}\nDisplay Name: {}\nPrefix Name: {}\nRarity: {}\n"
        "Card Image: {}\nCard Description: {}\nCard Number: {}\nAttack Power: {}\nDefense Power: {}\nCard Level: {}\n"
        "Alias Full: {}\nAlias Normal: {}\nAlias Icon: {}\nFusion Ability: {}\nCard Flags: {}\n",
        cardName, IP, CardType, ActionCategory, DisplayName, PrefixName, CardRarity, CardImage, CardDescription,
        CardNumber, AttackPower, DefensePower, CardLevel, TruthText(AliasFull), TruthText(AliasNormal),
        TruthText(AliasIcon), FusionAbility, Join(flags, ", "));
}

std::string AlchemyCard::ToDebugString() const {
    return fmt::format("{} ({}) [Lvl {} - {} ATK/{} DEF]", cardName, CardType, CardLevel, AttackPower, DefensePower);
}

// "Fire Cat" of "wenk" gives "Card/Backgrounds/BG_Card_WENK_Fire_Cat". Without a franchise its
// underscore goes too, and spaces are replaced in the card name only.
std::string AlchemyCard::GetBGNamingConventionName(std::string_view cardName, std::string_view ipName) {
    const std::string franchise = ipName.empty() ? "" : ToUpper(ipName) + "_";
    return "Card/Backgrounds/BG_Card_" + franchise + ReplaceAll(cardName, " ", "_");
}

bool AlchemyCard::IsComboCard() const {
    return GetComboCount() > 0;
}

// The order does not matter, but it takes one of each: two heroes or two actions do not combine.
bool AlchemyCard::CanTypesCombo(AlchemyCardType type1, AlchemyCardType type2) {
    using enum AlchemyCardType;
    return (type1 == Hero && type2 == Action) || (type1 == Action && type2 == Hero);
}

// A combo whose result has no definition is in the total but in no rarity's count, so the counts
// by rarity can add up to less than the total.
int AlchemyCard::GetComboCount(std::string_view rarity) const {
    const ComboList& combos = ComboManager::Instance().TryGetCombosForCard(*this);
    if (rarity.empty()) return static_cast<int>(combos.size());
    return static_cast<int>(std::ranges::count_if(combos, [&](const ComboInfo* combo) {
        const AlchemyCardInfo* result = FindCardInfo(combo->FinalFormCard);
        return result && result->Rarity == rarity;
    }));
}

// Comparing with a string_view compares characters, not the addresses of the C strings in the
// table. Case matters: "rare" gives -1.
int AlchemyCard::RarityIndexOf(std::string_view rarity) {
    const auto found = std::find(RarityOrder.begin(), RarityOrder.end(), rarity);
    return found == RarityOrder.end() ? -1 : static_cast<int>(found - RarityOrder.begin());
}

// Rare has index 2 and gives rank 3; Diamond and Onyx both give 4. The -1 of an unknown rarity
// gives 0, while an index past the table makes at() throw.
int AlchemyCard::GetFusionRankFromRarity(int rarityIndex) {
    return rarityIndex < 0 ? 0 : FusionRankOrder.at(rarityIndex);
}

int AlchemyCard::GetOrbCostFromRarity(int rarityIndex) {
    if (rarityIndex < 0) return 0;
    return GameSettings().GetFinalFormOrbCostForRarity(RarityOrder.at(rarityIndex));
}

void AlchemyCard::ClearCardFlag(std::string_view key) {
    cardFlags.stable_erase(key);
}
// Nothing of the old flags is merged in: the acquire date, ownership and fusion rank are from now
// on whatever the new object holds.
void AlchemyCard::OverrideFlags(JsonObject flags) {
    cardFlags = std::move(flags);
}
bool AlchemyCard::IsLTECard() const {
    return GetCardFlag<bool>(LTEFlag);
}
bool AlchemyCard::IsBossCard() const {
    return GetCardFlag<bool>(BossFlag);
}
bool AlchemyCard::IsBossCard2() const {
    return GetCardFlag<bool>(Boss2Flag);
}
bool AlchemyCard::IsMap2() const {
    return GetCardFlag<bool>(Map2Flag);
}
bool AlchemyCard::IsStarter() const {
    return GetCardFlag<bool>(CardIsStarter);
}
// An empty optional equals no string, not even an empty one, so a card that reads back no season
// is exclusive to none.
bool AlchemyCard::IsSeasonalExclusive(std::string_view season) const {
    return GetCardFlag<std::optional<std::string>>(SeasonalFlag) == season;
}
DateTime AlchemyCard::GetDateAcquired() const {
    return GetCardFlag<DateTime>(CardAcquireDate);
}
// Despite its key the flag holds a number, and IsFragmentCard is true only for a count above 0.
void AlchemyCard::SetFragment(int count) {
    SetCardFlag(FragmentFlag, count);
}
int AlchemyCard::GetFragment() const {
    return GetCardFlag<int>(FragmentFlag);
}
void AlchemyCard::SetUnowned() {
    SetCardFlag(UnownedFlag, 1);
}
// Owned is the absence of the flag; no 0 is stored.
void AlchemyCard::SetOwned() {
    ClearCardFlag(UnownedFlag);
}
bool AlchemyCard::IsUnowned() const {
    return GetCardFlag<int>(UnownedFlag) > 0;
}
int AlchemyCard::GetFusionRank() const {
    return GetCardFlag<int>(FusionRankFlag);
}
void AlchemyCard::SetFusionRank(int rank) {
    SetCardFlag(FusionRankFlag, rank);
}

UpgradeAlchemyCard::UpgradeAlchemyCard(const std::string& rarity) {
    UpgradeAlchemyCard::Init(rarity);
}

void UpgradeAlchemyCard::Init(const std::string& rarity) {
    // Matched to RarityOrder by position, so a rarity added there needs a name at the same place
    // here.
    static constexpr std::array Names{"Bronze Upgrade", "Silver Upgrade", "Gold Upgrade", "Diamond Upgrade",
                                      "Onyx Upgrade"};
    AlchemyCard::Init("");
    // Has to precede RarityIndex below, which reads this member.
    CardRarity = rarity;
    CardImage = rarity + "UpgradeBoost";
    if (const int index = RarityIndex(); index >= 0) {
        SetCardName(Names[index]);
        // Common has index 0 and gets "-1"; Onyx has index 4 and gets "-5".
        CardNumber = std::to_string(-1 - index);
    } else {
        Log::Error("Invalid Upgrade Card rarity {}", rarity);
    }
    DisplayName = Localized("Upgrade_Card_Name_" + rarity);
    CardDescription = Localized("Upgrade_Card_Description");
    AliasFull = AliasNormal = AliasIcon = true;
}

// Only dust is supported. Another type is logged and leaves a card that has its name but no image
// or display name.
CurrencyCard::CurrencyCard(RewardTypes rewardType) {
    AlchemyCard::Init("");
    SetCardName("Currency");
    if (rewardType != RewardTypes::Dust) {
        Log::Error("[CurrencyCard] {} not supported", rewardType);
        return;
    }
    CardImage = "CardBackSlime";
    DisplayName = Localized("UI_Currency_Dust_Singular");
}

}  // namespace Halvery::Vantrel
