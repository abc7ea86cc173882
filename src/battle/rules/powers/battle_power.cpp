/*
 * Supplies what all powers share: the lookup of their record, the test whether they may fire, the
 * arithmetic on X and Y, and their texts and sounds. Everything starts from PowerName, which leads
 * to the record in the game data; without a record the getters fall back to defaults instead of
 * failing. Around an activation, the parameters can hold a snapshot of both cards' stats, from
 * which the changes are worked out afterwards.
 */
#include "battle/rules/powers/battle_power.hpp"

#include <cmath>

#include "app/audio/sound_list.hpp"
#include "app/data/game_data_manager.hpp"
#include "battle/rules/power_info.hpp"
#include "battle/rules/powers/power_catalogue.hpp"
#include "cards/model/alchemy_card.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Halvery::Vantrel {
namespace {

/// A member of the power's record, or that member's default when there is no record.
template <class T>
T Read(const BattlePower& power, T PowerInfo::* member) {
    // Each call looks the record up afresh, so a missing one logs an error at every read.
    const PowerInfo* info = power.PowerInfo();
    return info ? info->*member : T{};
}

std::optional<std::string> TextOf(const BattlePower& power, const std::string& idPrefix) {
    const std::string id = Read(power, &PowerInfo::Id);
    // No record and a record without an id end the same way: no text, which the callers pass on as
    // nullopt.
    if (id.empty()) return std::nullopt;
    return Localized(idPrefix + id);
}

// A missing side or a side without a card counts as 0, so the snapshot can be taken at any time.
int AttackOf(const Ref<Combatant>& side) {
    return side && side->Card ? side->Card->AttackPower : 0;
}

int DefenseOf(const Ref<Combatant>& side) {
    return side && side->Card ? side->Card->DefensePower : 0;
}

bool PlayedYoink(const Ref<Combatant>& side) {
    return side && side->Card && side->Card->FusionAbility == Powers::YoinkPowerName;
}

}  // namespace

// Has to run before the power acts; AssignAttackDefenseDeltasFromSnapshot then runs after it on
// the same parameters.
void PowerParameters::SnapshotAttackDefenseStats() {
    PerformerAttackInitial = AttackOf(Performer);
    PerformerDefenseInitial = DefenseOf(Performer);
    ReceiverAttackInitial = AttackOf(Receiver);
    ReceiverDefenseInitial = DefenseOf(Receiver);
}

void PowerParameters::AssignAttackDefenseDeltasFromSnapshot() {
    // An attack of 10 at the snapshot and 13 now gives 3; a drop gives a negative delta. Without a
    // snapshot the initial values are 0 and the whole stat would count as the change.
    PerformerAttackDelta = AttackOf(Performer) - PerformerAttackInitial;
    PerformerDefenseDelta = DefenseOf(Performer) - PerformerDefenseInitial;
    ReceiverAttackDelta = AttackOf(Receiver) - ReceiverAttackInitial;
    ReceiverDefenseDelta = DefenseOf(Receiver) - ReceiverDefenseInitial;
}

const PowerInfo* BattlePower::PowerInfo() const {
    // PowerName is virtual, so an effect that answers with its parent's name gets its parent's
    // record.
    const Vantrel::PowerInfo* info = GameDataManager::Instance().FusionData().Find(PowerName());
    if (!info) Log::Error("{} Missing power data for: [{}]", LogTag, PowerName());
    return info;
}

std::string BattlePower::DisplayName() const {
    const auto* info = PowerInfo();
    const std::string name = info ? info->DisplayName() : "";
    // Covers both a missing record and a localized name that comes back empty.
    return name.empty() ? PowerName() : name;
}

bool BattlePower::IsDebuff() const {
    return Read(*this, &PowerInfo::IsDebuff);
}

bool BattlePower::IsCleansable() const {
    return Read(*this, &PowerInfo::IsCleansable);
}

std::string BattlePower::Icon() const {
    return Read(*this, &PowerInfo::Icon);
}

std::string BattlePower::Type() const {
    const std::string type = Read(*this, &PowerInfo::Type);
    return type.empty() ? "Unknown" : type;
}

bool BattlePower::XIsPercent() const {
    return Read(*this, &PowerInfo::XIsPercent);
}

bool BattlePower::YIsPercent() const {
    return Read(*this, &PowerInfo::YIsPercent);
}

std::string BattlePower::StatusEffectTarget() const {
    return Read(*this, &PowerInfo::StatusEffectTarget);
}

bool BattlePower::FailedStatusEffectTargetsCard() const {
    return Read(*this, &PowerInfo::FailedStatusEffectTargetsCard);
}

bool BattlePower::IsStatusEffectTargetHUD() const {
    const std::string target = StatusEffectTarget();
    return target == "PerformerHUD" || target == "ReceiverHUD";
}

PowerResolveStep BattlePower::ResolveStep() const {
    // Without a record the flag reads false, so such a power resolves after damage.
    return Read(*this, &PowerInfo::IsPreConflict) ? PowerResolveStep::PreDamage : PowerResolveStep::PostDamage;
}

bool BattlePower::CanPowerBeActivated(const Parameters& parameters) const {
    // A receiver who played Yoink cancels this power, unless the performer played it too; then
    // neither cancels the other. The test looks at the played cards, so it stops a faction's power
    // as well.
    const bool isCancelled = PlayedYoink(parameters.Receiver) && !PlayedYoink(parameters.Performer);
    // Each power passes in one of the two steps only, so it can be offered in both without firing
    // twice. A card of rank 0 never fires its power, while a faction's power counts as rank 1.
    return !isCancelled && parameters.ResolveStep == ResolveStep() && parameters.Rank() > 0;
}

int BattlePower::GetPowerOrbCost(const Parameters* parameters) const {
    // Only a final form card costs orbs. Null parameters are allowed and cost nothing, but given
    // parameters must have a performer, and a final form must have its card.
    if (!parameters || parameters->Performer->PlayCardType != BattlePlayType::FinalFormCard) return 0;
    return AlchemyCard::GetOrbCostFromRarity(parameters->Performer->Card->RarityIndex());
}

float BattlePower::GetX(const Parameters& parameters) const {
    const auto* info = PowerInfo();
    return info ? info->GetX(parameters.Rank()) : 0;
}

float BattlePower::GetY(const Parameters& parameters) const {
    const auto* info = PowerInfo();
    return info ? info->GetY(parameters.Rank()) : 0;
}

// In single precision throughout: widened to a double, a tenth of 10 would round up to 2.
int BattlePower::CalculateStatModifier(bool isPercent, int stat, float modifier) {
    // A quarter of 7 is 1.75 and becomes 2, while a flat 2.5 becomes 2. Any positive fraction of a
    // positive stat is thus worth at least 1.
    return static_cast<int>(isPercent ? std::ceil(static_cast<float>(stat) * modifier) : modifier);
}

// Takes the rank and stat directly, not an activation's parameters, so a tooltip can use it for a
// card that is not in play.
int BattlePower::ScaledX(int rank, int stat) const {
    const auto* info = PowerInfo();
    return info ? CalculateStatModifier(info->XIsPercent, stat, info->GetX(rank)) : 0;
}

int BattlePower::ScaledY(int rank, int stat) const {
    const auto* info = PowerInfo();
    return info ? CalculateStatModifier(info->YIsPercent, stat, info->GetY(rank)) : 0;
}

std::string BattlePower::GetXDescription(int rank) const {
    const auto* info = PowerInfo();
    // Without a record the bare letter stands in the text where the value would be.
    return info ? info->GetXDescription(rank) : "x";
}

std::string BattlePower::GetYDescription(int rank) const {
    const auto* info = PowerInfo();
    return info ? info->GetYDescription(rank) : "y";
}

// The base version ignores both the stats and the given text and describes the plain X and Y. A
// power whose X depends on a stat can override it and call DescribeWithStat.
std::optional<std::string> BattlePower::GetDescriptionWithCardStats(const AlchemyCard& card, const std::string&) const {
    return GetLocalizedDescription(card.GetFusionRank());
}

std::string BattlePower::DescribeWithStat(const AlchemyCard& card, int stat, const std::string& descriptionText) const {
    const int rank = card.GetFusionRank();
    // Only X is worked out: with an X of 0.25 and a stat of 10 the text shows 3, while Y keeps its
    // plain form, such as 25%.
    return FillDescription(descriptionText, std::to_string(ScaledX(rank, stat)), GetYDescription(rank));
}

std::optional<std::string> BattlePower::GetLocalizedGlossaryDescription() const {
    return TextOf(*this, "Power_Description_Glossary_");
}

std::optional<std::string> BattlePower::GetLocalizedDescription(int rank) const {
    const auto text = TextOf(*this, "Power_Description_");
    return text ? FillDescription(*text, GetXDescription(rank), GetYDescription(rank)) : text;
}

std::optional<std::string> BattlePower::GetLocalizedDescriptionWithCardStats(const AlchemyCard& card) const {
    if (!GameSettings().ShowPowersTooltipWithPercentages) {
        return GetLocalizedDescription(card.GetFusionRank());
    }
    const auto text = TextOf(*this, "Power_Description_");
    return text ? GetDescriptionWithCardStats(card, *text) : text;
}

std::string BattlePower::GetStatusEffectDescription(std::initializer_list<FormatArgument> replacements) const {
    // The key uses PowerName and not the record's id, so this works without a record, and an
    // effect finds its parent's text.
    const std::string id = "Power_Description_StatusEffect_" + PowerName();
    return FormatTextWith(StringsManager::Instance().TryGetString(id, ""), replacements);
}

std::string BattlePower::GetFallbackSoundBaseName() const {
    // The apostrophe becomes a space here and SoundOr turns spaces into underscores, so a display
    // name of "Fox's Luck" gives "fp_fox_s_luck_impact" as its impact sound.
    return ReplaceAll(ToLower(DisplayName()), "'", " ");
}

SoundId BattlePower::SoundOr(const std::optional<std::string>& name, const std::string& fallbackSuffix) const {
    // A name from the record gets its spaces replaced too, but neither the prefix nor the suffix.
    return SoundList::GetSoundIdByName(
        ReplaceAll(name ? *name : "fp_" + GetFallbackSoundBaseName() + fallbackSuffix, " ", "_"));
}

SoundId BattlePower::GetImpactSoundId() const {
    return SoundOr(Read(*this, &PowerInfo::SoundNameImpact), "_impact");
}

SoundId BattlePower::GetStatusEffectAppliedSoundId() const {
    return SoundOr(Read(*this, &PowerInfo::SoundNameStatusEffectApplied), IsDebuff() ? "_debuff" : "_powerup");
}

SoundId BattlePower::GetStatusEffectActivatedSoundId() const {
    return SoundOr(Read(*this, &PowerInfo::SoundNameStatusEffectActivated),
                   IsDebuff() ? "_deck_debuff" : "_deck_powerup");
}

SoundId BattlePower::GetStatusEffectRemovedSoundId() const {
    const auto name = Read(*this, &PowerInfo::SoundNameStatusEffectRemoved);
    // SoundOr is reached only with a name, so the suffix passed here is never used.
    return name ? SoundOr(name, "") : SoundId::None;
}

std::string FillDescription(std::string_view text, std::string_view x, std::string_view y) {
    // X goes in first, so a "{y}" inside the text for X would be filled in by the second pass.
    return ReplaceAll(ReplaceAll(text, "{x}", x), "{y}", y);
}

}  // namespace Halvery::Vantrel
