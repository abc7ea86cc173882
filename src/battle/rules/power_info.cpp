#include "battle/rules/power_info.hpp"

#include "framework/strings/strings_manager.hpp"

namespace Halvery::Vantrel {

std::string PowerInfo::DisplayName() const {
    return Localized("Power_Name_" + Id);
}

}  // namespace Halvery::Vantrel
