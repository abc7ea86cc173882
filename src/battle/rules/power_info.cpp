/*
 * Reads a power's X and Y for a fusion rank and turns them into the text shown to players.
 */
#include "battle/rules/power_info.hpp"

#include <algorithm>

#include "framework/strings/strings_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr int HighestRank = 4;

float AtRank(const std::vector<float>& values, int rank) {
    // Must come first: with no entries the upper bound below would be -1, which std::clamp does
    // not allow beneath a lower bound of 0.
    if (values.empty()) return 0;
    // With three entries, rank 5 reads index 2 and rank -1 reads index 0. With seven entries, rank
    // 6 still reads index 4.
    return values[std::clamp(rank, 0, std::min(HighestRank, static_cast<int>(values.size()) - 1))];
}

std::string Describe(float value, bool isPercent) {
    // A fraction of 0.25 becomes "25%" and a flat 2 becomes "2"; the format drops trailing zeros.
    return isPercent ? fmt::format("{:.7g}%", value * 100) : fmt::format("{:.7g}", value);
}

}  // namespace

std::string PowerInfo::DisplayName() const {
    return Localized("Power_Name_" + Id);
}

float PowerInfo::GetX(int rank) const {
    return AtRank(XRanks, rank);
}

float PowerInfo::GetY(int rank) const {
    return AtRank(YRanks, rank);
}

std::string PowerInfo::GetXDescription(int rank) const {
    return Describe(GetX(rank), XIsPercent);
}

std::string PowerInfo::GetYDescription(int rank) const {
    return Describe(GetY(rank), YIsPercent);
}

}  // namespace Halvery::Vantrel
