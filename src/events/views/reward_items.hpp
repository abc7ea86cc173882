#pragma once

#include <string>
#include <vector>

#include "cards/model/card_fwd.hpp"
#include "framework/base_component.hpp"
#include "player/currencies/reward_types.hpp"

namespace Halvery::Vantrel::Models {

struct HeroicPrize;

}  // namespace Halvery::Vantrel::Models

namespace Halvery::Vantrel::Views {

class CardView;

/// The icon of a portal reward of coins, gems or dust; empty for any other, portal keys among them.
Sprite CurrencyIconOf(const std::string& portalRewardType);

/// A cell that shows a card, or an amount of a currency.
class RewardItem : public BaseComponent {
public:
    virtual void Populate(RewardTypes rewardType, int amount);
    virtual void PopulateWithCard(const CardPtr& card);
    /// A fresh draw for a heroic prize code.
    void PopulateWithPrizeCode(const std::string& code);

protected:
    void Bind(Binder& bind) override;

    Ref<CardView> cardView;

private:
    Ref<Node> imageContainer;
    Ref<Image> icon;
    Ref<Label> amountText;
};

class HeroicRewardItem : public RewardItem {
public:
    /// Shows as much of the prize as there are cells, cards first, and hides the cells left over.
    static void ShowPrize(const std::vector<Ref<HeroicRewardItem>>& cells, const HeroicPrize& prize);

    void Populate(RewardTypes rewardType, int amount) override;
    /// Without a name it shows plain fragments.
    void PouplateWithFragmentCard(const std::string& cardName, int amount);

private:
    void Bind(Binder& bind) override;

    Ref<Image> fragmentCardImage;
};

/// Its currency is named under the amount, and its card opens the card's details when tapped.
class PortalRewardItem : public RewardItem {
public:
    void Populate(RewardTypes rewardType, int amount) override;
    void PopulateWithCard(const CardPtr& card) override;

private:
    void Bind(Binder& bind) override;

    Ref<Label> captionText;
};

}  // namespace Halvery::Vantrel::Views
