/*
 * Holds the data record of one power: its flags, its values by rank and its sound names.
 * BattlePower finds the record by name and derives its behaviour and texts from it, while Fields
 * hands each member with its key to a visitor.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// The definition of a fusion or faction power.
struct PowerInfo {
    // Also the tail of the keys for localized texts, such as "Power_Name_" followed by this.
    std::string Id;
    std::string DescriptionStatusEffect;
    std::string Icon;
    bool IsCleansable = false;
    // BalmPower takes off an effect only when both this and IsCleansable are set. This flag also
    // picks the ending of the fallback sound names.
    bool IsDebuff = false;
    /// The power resolves before damage.
    bool IsPreConflict = false;
    /// "PerformerHUD", "ReceiverHUD" or "PerformerOpenOrb"; anything else is the performer's card.
    std::string StatusEffectTarget;
    bool FailedStatusEffectTargetsCard = false;
    std::string Type;
    // When set, the entries of XRanks are fractions of a card's stat, so 0.25 means a quarter and
    // is shown as 25%. Otherwise they are flat amounts.
    bool XIsPercent = false;
    /// By fusion rank.
    std::vector<float> XRanks;
    // Independent of XIsPercent: one power may have a fractional X and a flat Y.
    bool YIsPercent = false;
    std::vector<float> YRanks;
    bool ShowInGlossary = false;
    // When this, the applied or the activated sound is absent, BattlePower builds a name from the
    // power's display name.
    std::optional<std::string> SoundNameImpact;
    std::optional<std::string> SoundNameStatusEffectApplied;
    // Has no such fallback: when it is absent, removal answers SoundId::None.
    std::optional<std::string> SoundNameStatusEffectRemoved;
    std::optional<std::string> SoundNameStatusEffectActivated;

    std::string DisplayName() const;
    /// A rank outside the list reads its nearest entry; an empty list reads 0.
    float GetX(int rank) const;
    float GetY(int rank) const;
    std::string GetXDescription(int rank) const;
    std::string GetYDescription(int rank) const;
    // The comparison is exact and case-sensitive, so with another Type this and the next two all
    // answer false.
    bool IsDefensive() const { return Type == "Defensive"; }
    bool IsOffensive() const { return Type == "Offensive"; }
    bool IsUtility() const { return Type == "Utility"; }

    // The visitor gets each member by reference, so the same list can serve for reading and for
    // writing. A new member has to be added here to be seen by it.
    void Fields(auto& field) {
        field("Id", Id);
        field("DescriptionStatusEffect", DescriptionStatusEffect);
        field("Icon", Icon);
        field("IsCleansable", IsCleansable);
        // This key begins with a small letter, unlike the member's name; changing it changes the
        // key that the visitor is given.
        field("isDebuff", IsDebuff);
        field("IsPreConflict", IsPreConflict);
        field("StatusEffectTarget", StatusEffectTarget);
        field("FailedStatusEffectTargetsCard", FailedStatusEffectTargetsCard);
        field("Type", Type);
        field("XIsPercent", XIsPercent);
        field("XRanks", XRanks);
        field("YIsPercent", YIsPercent);
        field("YRanks", YRanks);
        field("ShowInGlossary", ShowInGlossary);
        field("SoundNameImpact", SoundNameImpact);
        field("SoundNameStatusEffectApplied", SoundNameStatusEffectApplied);
        field("SoundNameStatusEffectRemoved", SoundNameStatusEffectRemoved);
        field("SoundNameStatusEffectActivated", SoundNameStatusEffectActivated);
    }
};

}  // namespace Halvery::Vantrel
