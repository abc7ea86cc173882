#pragma once

#include <string>
#include <vector>

#include "cards/views/base_card_view.hpp"

namespace Halvery::Vantrel::Views {

/// The ribbon across a menu card.
class CardBanner : public BaseComponent {
public:
    /// Authored as "Type tint icon textColour", with "-" for no icon and for the outlined text.
    struct BannerTypeInfo {
        CardBannerType BannerType = CardBannerType::None;
        Color TintColor;
        Sprite IconSprite;
        bool UseTextV2 = false;
        Color TextV2Color;

        std::string BannerText() const;
    };

    void Populate(CardBannerType bannerType);

private:
    void Bind(Binder& bind) override;

    std::vector<BannerTypeInfo> bannerTypeInfos;
    Ref<Image> bannerImage, bannerIcon;
    Ref<Label> bannerText, bannerTextV2;
};

class CardLevelLockView : public BaseComponent {
public:
    void Populate(int levelReq);

private:
    void Bind(Binder& bind) override { bind("lockText", text); }

    Ref<Label> text;
};

class CardFusionDecoration : public BaseComponent {
public:
    void SetLevelText(int level);

private:
    void Bind(Binder& bind) override { bind("fusionText", text); }

    Ref<Label> text;
};

/// The fragments collected towards a level of a card.
class CardFragmentBarView : public BaseComponent {
public:
    /// A target level of 0 is the card's own.
    void Populate(const CardPtr& model, int targetLevel = 0, bool showAllFragments = false);

private:
    void Bind(Binder& bind) override;

    Ref<Image> fillImage;
    Ref<Label> text;
};

/// A fragment reward: a shard with the card's picture.
class CardFragmentsView : public BaseComponent {
public:
    void Populate(const CardPtr& cardModel, const std::string& amount = {});

private:
    void Bind(Binder& bind) override;

    Ref<Image> cardImage;
    Ref<Label> amountText;
};

}  // namespace Halvery::Vantrel::Views
