#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/model/card_art_states.hpp"
#include "cards/model/card_fwd.hpp"
#include "framework/base_component.hpp"

namespace Halvery::Vantrel::Configs {
struct SettingsData;
}

namespace Halvery::Zelvora {
namespace Views {

/// Names the card's type, on a plate in that type's colour.
class CardComboBannerView : public BaseComponent {
public:
    void Populate(const AlchemyCard& card);

private:
    void Bind(Binder& bind) override;

    Ref<Label> bannerText;
    Ref<Node> hero, action, finalForm, combo;
};

}  // namespace Views
using namespace Views;
}  // namespace Halvery::Zelvora

namespace Halvery::Vantrel::Views {

/// An ornament in a card template that shows for one card type, within a range of visual levels: 1 to 10 for heroes
/// and 1 to 5 for the others, whatever the real maximum is.
class IPLevelObject : public Component {
public:
    /// Empty for any franchise.
    std::string IP;
    AlchemyCardType CardType = AlchemyCardType::None;
    int StartLevel = 0;
    int EndLevel = 0;

    void Hide() { GetNode().SetActive(false); }
    void ShowOrHide(std::string_view ip, int level, AlchemyCardType inCardType);

private:
    void Bind(Binder& bind) override;
};

/// Changes the finish of the label or image on its node with the card's visual level. A material is a tint.
class IPLevelMaterial : public Component {
public:
    /// Authored as "Hero 8 10 #ffe9a0", several separated by ";".
    struct LevelMaterial {
        AlchemyCardType CardType = AlchemyCardType::None;
        int StartLevel = 0;
        int EndLevel = 0;
        Color Material;
    };

    std::string IP;
    std::vector<LevelMaterial> Materials;

    void SwapMaterials(std::string_view ip, int level, AlchemyCardType cardType);

private:
    void Bind(Binder& bind) override;

    Ref<Graphic> target;
    Color defaultMaterial;
};

/// The rarity frame, its level disc and the backdrop of the picture.
class CardFrameAndBackgroundView : public BaseComponent {
public:
    struct FrameImage {
        Sprite Frame;
        Sprite Disc;
    };
    /// Authored as "Hero,Action Common FrameSprite DiscSprite", several separated by ";". All copies share one.
    struct FrameLookup {
        std::shared_ptr<const std::map<std::pair<AlchemyCardType, std::string>, FrameImage>> Frames;
    };

    void Init(CardPtr card) { cardModel = std::move(card); }
    void UpdateFrame();
    void SetIPBackground(const IPPreset& ipSettings, const CharacterArtState& state, const AlchemyCard& card,
                         const SettingsData& settings, int cardStateLevel);

    bool Active() const { return frameImage->IsActiveAndEnabled(); }
    void SetActive(bool value) { frameImage->GetNode().SetActive(value); }

private:
    void Bind(Binder& bind) override;

    Ref<Image> frameImage, backgroundImage, levelDisc;
    FrameLookup lookup;
    CardPtr cardModel;
};

}  // namespace Halvery::Vantrel::Views
