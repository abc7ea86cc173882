/*
 * Passes the current time on as one float and turns card enums into display text: through a key
 * for Localized or, for a category outside the three handled here, as fixed English.
 */
#include "app/utility.hpp"

#include "app/net/time_manager.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Halvery::Vantrel::Utility {

float SecondsSince1970() {
    return SecondsBetweenDateAnd1970(TimeManager::Instance().GetCurrentTime());
}

std::string GetCardTypeString(AlchemyCardType cardType) {
    // The key ends in the card type as fmt prints it, so a type added or renamed needs a string
    // under the matching key.
    return Localized(fmt::format("UI_CardComboBanner_{}", cardType));
}

std::string GetCardActionCategoryString(ActionCategory actionCategory) {
    switch (actionCategory) {
        case ActionCategory::Offensive: return Localized("ActionCategory_Offensive");
        case ActionCategory::Defensive: return Localized("ActionCategory_Defensive");
        case ActionCategory::Utility: return Localized("ActionCategory_Utility");
        default: return "Old Card Data";
    }
}

std::string GetActionCategoryDescription(ActionCategory actionCategory) {
    switch (actionCategory) {
        case ActionCategory::Offensive: return Localized("ActionCategory_OffensiveDescription");
        // Spelled Defense, unlike the Defensive of the category's own key above.
        case ActionCategory::Defensive: return Localized("ActionCategory_DefenseDescription");
        case ActionCategory::Utility: return Localized("ActionCategory_UtilityDescription");
        default: return "Missing Category";
    }
}

}  // namespace Halvery::Vantrel::Utility
