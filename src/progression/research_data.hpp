/*
 * Holds the state of timed research: a single research of one combo, and the slot that is locked
 * or open and may contain such a research. Both pass their members to a visitor through Fields,
 * under keys that need not match the member names.
 */
#pragma once

#include <optional>
#include <string>

#include "engine/core/date_time.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// One running research.
struct ResearchData {
    DateTime StartTime;
    /// The full duration in seconds.
    int ResearchTime = 0;
    std::string ComboId;

    void ChangeStartTime(DateTime date) { StartTime = date; }
    /// In seconds; 0 or less once it is finished.
    int GetRemainingTime() const;

    void Fields(auto& field) {
        field("StartDate", StartTime);
        field("ResearchTime", ResearchTime);
        field("ComboId", ComboId);
    }
};

struct ResearchSlotData {
    static constexpr std::size_t SlotCount = 5;

    bool IsLocked = true;
    // Empty means nothing is being researched. The lock is tracked apart, so locking or unlocking
    // a slot leaves its research in place.
    std::optional<Vantrel::ResearchData> ResearchData;

    bool IsFree() const { return !IsLocked && !ResearchData; }
    bool IsResearching(const std::string& comboId) const { return ResearchData && ResearchData->ComboId == comboId; }
    void UnlockSlot() { IsLocked = false; }
    void LockSlot() { IsLocked = true; }
    void SetResearchData(Vantrel::ResearchData research) { ResearchData = std::move(research); }
    void DeleteResearchData() { ResearchData.reset(); }

    void Fields(auto& field) {
        field("isLocked", IsLocked);
        field("researching", ResearchData);
    }
};

}  // namespace Halvery::Vantrel
