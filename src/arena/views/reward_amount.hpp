#pragma once

#include "arena/arena_prize.hpp"
#include "framework/base_component.hpp"

namespace Halvery::Vantrel {

/// An icon with a number, hidden while there is nothing to show.
class ArenaRewardAmount : public BaseComponent {
public:
    void Show(std::optional<int> amount, std::string_view symbol = {});
    void ShowIfPositive(int amount, std::string_view symbol = {});
    /// The icon becomes the picture of the card that received them, when there is one.
    void Show(const std::optional<ArenaRewards::Fragments>& fragments);

private:
    void Bind(Binder& bind) override;

    Ref<Image> icon;
    Ref<Label> amountText;
};

}  // namespace Halvery::Vantrel
