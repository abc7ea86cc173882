#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cards/lists/list_settings.hpp"

namespace Halvery::Vantrel::FilterUtils {

/// Also updates `IsFilterOn` of the settings.
CardList ToFilteredCollection(CardList cards, FilterSettings& filter);

bool IsMatchingRarity(const CardPtr& card, const std::vector<std::string>& rarities);
bool IsMatchingLevel(const CardPtr& card, const std::vector<int>& levels);
bool IsMatchingCardType(const CardPtr& card, const std::vector<AlchemyCardType>& cardTypes);
bool IsMatchingIP(const CardPtr& card, const std::vector<std::string>& shows);
bool IsMatchingPower(const CardPtr& card, const std::vector<std::string>& powers);
bool IsHighestLevelCardVersion(const CardPtr& card, const CardList& cards);

CardList FilteredByRarity(const CardList& cards, const std::vector<std::string>& rarities);
CardList FilteredByLevel(const CardList& cards, const std::vector<int>& levels);
CardList FilteredByCardType(const CardList& cards, const std::vector<AlchemyCardType>& cardTypes);
CardList FilteredByIP(const CardList& cards, const std::vector<std::string>& shows);
CardList FilteredByPower(const CardList& cards, const std::vector<std::string>& powers);
/// The names that hold every word, those with the first word earliest in front.
CardList FilteredBySearchString(const CardList& cards, std::string_view searchString);
CardList FilteredByAttackRange(const CardList& cards, float min, float max);
CardList FilteredByDefenseRange(const CardList& cards, float min, float max);
CardList FilteredByCombinedRange(const CardList& cards, float min, float max);
/// One card of each display name.
CardList FilteredByHighestLevelVersion(const CardList& cards);
/// The partners of the first card chosen for research.
CardList FilteredByComboAvailability(const CardList& cards);

}  // namespace Halvery::Vantrel::FilterUtils
