#pragma once

#include <optional>

#include "battle/rules/combatant_data.hpp"
#include "framework/base_component.hpp"

namespace Halvery::Vantrel {

/// A portrait in a round frame.
class AvatarSlot : public BaseComponent {
public:
    void PopulateWithCombatant(const CombatantData& combatant);
    virtual void Refresh();
    /// Draws it above an overlay.
    void SetHighlight(bool value);

protected:
    void Bind(Binder& bind) override;

    Ref<Image> portrait;
    Vec3 portraitStartingLocalPosition{};
    std::optional<CombatantData> combatantData;
};

}  // namespace Halvery::Vantrel
