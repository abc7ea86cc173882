/*
 * Adapts a card template to its card's type, rarity, level and IP. Real levels are first converted
 * to a shorter visual scale, against which ornaments and tints declare their ranges, so templates
 * need no change when the maximum level does. Frames come from a table parsed from the template,
 * and backgrounds from a chain of fallbacks. CardFrameAndBackgroundView must be given its card
 * through Init before UpdateFrame has any effect.
 */
#include "cards/views/card_looks.hpp"

#include "app/asset_utility.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/utility.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Zelvora::Views {

REGISTER_COMPONENT(CardComboBannerView);

void CardComboBannerView::Bind(Binder& bind) {
    bind("typeText", bannerText);
    bind("hero", hero);
    bind("action", action);
    bind("finalForm", finalForm);
    bind("combo", combo);
}

void CardComboBannerView::Populate(const AlchemyCard& card) {
    bannerText->SetText(Utility::GetCardTypeString(card.CardType));
    // At most one plate shows; a type other than these four leaves just the text.
    hero->SetActive(card.CardType == AlchemyCardType::Hero);
    action->SetActive(card.CardType == AlchemyCardType::Action);
    finalForm->SetActive(card.CardType == AlchemyCardType::FinalForm);
    combo->SetActive(card.CardType == AlchemyCardType::Combo);
}

}  // namespace Halvery::Zelvora::Views

namespace Halvery::Vantrel::Views {
namespace {

/// The settings' maximum, at least 1: the visual scale divides by it and clamps to it.
int VisualScaleTop(AlchemyCardType cardType) {
    return std::max(1, GameSettings().CardLevelSettings.GetCardMaxLevel(cardType));
}

int VisualLevel(AlchemyCardType cardType, int level) {
    const int steps = cardType == AlchemyCardType::Hero ? 10 : 5;
    // Integer division rounds down: with a maximum of 20, a hero at level 7 gets 10 * 7 / 20 = 3,
    // and one at level 1 gets 0. The maximum level gives the full number of steps.
    return steps * level / VisualScaleTop(cardType);
}

}  // namespace

REGISTER_COMPONENT(IPLevelObject);
REGISTER_COMPONENT(IPLevelMaterial);
REGISTER_COMPONENT(CardFrameAndBackgroundView);

void IPLevelObject::Bind(Binder& bind) {
    bind.Attribute("ip", IP);
    bind.Attribute("cardType", CardType);
    bind.Attribute("startLevel", StartLevel);
    bind.Attribute("endLevel", EndLevel);
}

void IPLevelObject::ShowOrHide(std::string_view ip, int level, AlchemyCardType inCardType) {
    // Raises a rounded-down 0 to 1, so ornaments that start at level 1 show from the first real
    // level.
    const int visual = std::clamp(VisualLevel(CardType, level), 1, VisualScaleTop(CardType));
    GetNode().SetActive(inCardType == CardType && (IP.empty() || IP == ip) && StartLevel <= visual &&
                        visual <= EndLevel);
}

bool ParseAttribute(std::string_view text, IPLevelMaterial::LevelMaterial& value) {
    using Engine::ParseAttribute;
    std::vector<std::string> words;
    // Parsing stops at the first bad word, so a failure can leave the earlier fields already
    // changed.
    return ParseAttribute(text, words) && words.size() == 4 && ParseAttribute(words[0], value.CardType) &&
           ParseAttribute(words[1], value.StartLevel) && ParseAttribute(words[2], value.EndLevel) &&
           ParseAttribute(words[3], value.Material);
}

void IPLevelMaterial::Bind(Binder& bind) {
    bind.Attribute("ip", IP);
    bind.Attribute("materials", Materials);
    target = GetComponent<Graphic>();
    if (target) {
        // Remembers the authored tint before any swap, so that SwapMaterials can return to it.
        defaultMaterial = target->Tint();
    } else {
        Log::Warning("Couldn't find target for IPLevelMaterial component on {}.", GetNode().Path());
    }
}

void IPLevelMaterial::SwapMaterials(std::string_view ip, int level, AlchemyCardType cardType) {
    // An entry set for another IP leaves the current tint alone rather than restoring the default.
    if (!target || (!IP.empty() && IP != ip)) return;
    const int visual = VisualLevel(cardType, std::clamp(level, 1, VisualScaleTop(cardType)));
    // The first matching entry wins, so the authored order matters where ranges overlap.
    const auto match = std::ranges::find_if(Materials, [&](const LevelMaterial& entry) {
        return entry.CardType == cardType && entry.StartLevel <= visual && visual <= entry.EndLevel;
    });
    target->SetTint(match != Materials.end() ? match->Material : defaultMaterial);
}

bool ParseAttribute(std::string_view text, CardFrameAndBackgroundView::FrameLookup& value) {
    using Engine::ParseAttribute;
    // Built apart from value, so a malformed entry returns false with the old table intact.
    std::map<std::pair<AlchemyCardType, std::string>, CardFrameAndBackgroundView::FrameImage> frames;
    for (const auto& entry : Split(text, ';')) {
        std::vector<std::string> words;
        if (!ParseAttribute(entry, words) || words.size() != 4) return false;
        for (const auto& typeName : Split(words[0], ',')) {
            AlchemyCardType cardType{};
            if (!ParseAttribute(typeName, cardType)) return false;
            // One entry can serve several types: "Hero,Action Common A B" stores A and B under
            // both Hero and Action for Common. A repeated type and rarity replaces the earlier
            // pair.
            frames[{cardType, words[1]}] = {Sprite::Load(words[2]), Sprite::Load(words[3])};
        }
    }
    // The finished map is const, so copies of the lookup can share it without affecting each
    // other.
    value.Frames = std::make_shared<const decltype(frames)>(std::move(frames));
    return true;
}

void CardFrameAndBackgroundView::Bind(Binder& bind) {
    bind("frame", frameImage);
    bind.Optional("cardBackground", backgroundImage);
    bind.Optional("levelDisc", levelDisc);
    bind.Attribute("frames", lookup);
}

void CardFrameAndBackgroundView::UpdateFrame() {
    if (!cardModel || !lookup.Frames) return;
    const auto found = lookup.Frames->find({cardModel->CardType, cardModel->CardRarity});
    // A type and rarity missing from the table keep the frame and disc already shown.
    if (found == lookup.Frames->end()) return;
    frameImage->SetSprite(found->second.Frame);
    SetSprite(levelDisc, found->second.Disc);
}

void CardFrameAndBackgroundView::SetIPBackground(const IPPreset& ipSettings, const CharacterArtState& state,
                                                 const AlchemyCard& card, const SettingsData& settings,
                                                 int cardStateLevel) {
    if (!backgroundImage) return;
    // The first background found wins: the state's override, then the card's own picture once
    // cardStateLevel reaches the minimum for its type, then the preset's general one.
    auto sprite = AssetUtility::GetAsset<Sprite>(state.BackgroundOverride);
    if (!sprite && cardStateLevel >= settings.CardLevelSettings.GetCardUniqueBackgroundMinLevel(card.CardType)) {
        // The default preset passes an empty name into the naming convention instead of its own.
        const std::string ipName = ipSettings.IsDefault ? "" : ipSettings.Name;
        sprite = AssetUtility::GetAsset<Sprite>(AlchemyCard::GetBGNamingConventionName(card.CardName(), ipName));
    }
    if (!sprite) sprite = AssetUtility::GetAsset<Sprite>(ipSettings.Background);
    // With no background at all an empty sprite is set, so a reused view does not keep the
    // previous card's.
    backgroundImage->SetSprite(sprite.value_or(Sprite()));
    const SerializedColor tint = state.BackgroundTintColor;
    // Tint channels are stored on a 0 to 255 scale and the image takes 0 to 1, so 51 becomes 0.2.
    backgroundImage->SetColor({tint.r / 255.0f, tint.g / 255.0f, tint.b / 255.0f, tint.a / 255.0f});
}

}  // namespace Halvery::Vantrel::Views
