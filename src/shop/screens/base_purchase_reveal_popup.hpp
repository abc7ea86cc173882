#pragma once

#include "framework/popups/base_popup.hpp"

namespace Halvery::Vantrel::Screens {

/// A popup that shows bought cards. As it goes it checks the achievements, or moves the main tutorial on.
class BasePurchaseRevealPopup : public BasePopup {
protected:
    bool HasStaticTitle() const override { return false; }
    void OnUIDestroy() override;
};

}  // namespace Halvery::Vantrel::Screens
