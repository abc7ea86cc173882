/*
 * Formats reward amounts and hides the component when there is none.
 */
#include "arena/views/reward_amount.hpp"

#include "cards/model/alchemy_card.hpp"
#include "framework/assets/asset_utility.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(ArenaRewardAmount);

void ArenaRewardAmount::Bind(Binder& bind) {
    bind("icon", icon);
    bind("amount", amountText);
}

void ArenaRewardAmount::Show(std::optional<int> amount, std::string_view symbol) {
    SetActive(amount.has_value());
    // The symbol goes in front: "x" and 5 give "x5".
    if (amount) SetText(amountText, fmt::format("{}{}", symbol, *amount));
}

void ArenaRewardAmount::ShowIfPositive(int amount, std::string_view symbol) {
    // Zero and negative amounts become an absent value, which hides the component.
    Show(amount > 0 ? std::optional(amount) : std::nullopt, symbol);
}

void ArenaRewardAmount::Show(const std::optional<ArenaRewards::Fragments>& fragments) {
    if (!fragments) return SetActive(false);
    // Goes through the optional overload, so a count of zero is shown as "0" and not hidden.
    Show(fragments->Count);
    // Without a card the fragments keep their own icon.
    if (!fragments->CardName.empty()) {
        SetSprite(icon, AssetUtility::LoadCardArtSprite(MakeCard(fragments->CardName)->CardImage));
    }
}

}  // namespace Halvery::Vantrel
