#include "shop/views/card_reveal_view.hpp"

#include "app/audio/sound_id.hpp"
#include "cards/model/alchemy_card.hpp"

namespace Halvery::Vantrel::Views {

REGISTER_COMPONENT(CardRevealView);

void CardRevealView::Bind(Binder& bind) {
    CardView::Bind(bind);
    bind.Self(revealFXAnimator);
    bind("newTag", newCardTag);
}

void CardRevealView::Populate(CardPtr cardModel, bool showsNewTag, SimpleTweenConfig flipStart,
                              SimpleTweenConfig flipEnd, Action onFlipEnded) {
    showNewTag = showsNewTag;
    flipStartConfig = flipStart;
    flipEndConfig = flipEnd;
    cardEndFlipCallback = std::move(onFlipEnded);
    SetActive(newCardTag, false);
    CardView::Populate(std::move(cardModel), BattlePlayType::None);
}

void CardRevealView::InternalPopulate(const SettingsData* settings) {
    isPopulating = true;
    CardView::InternalPopulate(settings);
    isPopulating = false;
}

void CardRevealView::DisableRevealFXs() {
    Tweens::KillAll(GetNode());
    revealFXAnimator->Reset();
    revealFXAnimator->Play("Idle");
}

void CardRevealView::OnSetSide(Side side) {
    if (isPopulating) return CardView::OnSetSide(side);
    Tweens::CompleteAll(GetNode());
    if (side == Side::Front) return Flip();
    PlayEffect("Glow");
    CardView::OnSetSide(Side::Back);
}

void CardRevealView::PlayEffect(std::string_view kind) {
    const std::string& rarity = currentModel->CardRarity;
    if (std::ranges::find(AlchemyCard::RarityOrder, rarity) == AlchemyCard::RarityOrder.end()) {
        Log::Warning("Bad Side/Rarity: {}, {}", kind == "Glow" ? "Back" : "Front", rarity);
        return;
    }
    revealFXAnimator->Play(rarity + std::string(kind));
}

void CardRevealView::Flip() {
    const auto turn = [this](float degrees, const SimpleTweenConfig& config) {
        return Tweens::Rotate(GetNode(), {0, degrees, 0}, config.Time).SetEase(config.Easing).SetDelay(config.Delay);
    };
    Sequence(GetNode())
        .Append(turn(90, flipStartConfig))
        .AppendCallback([this] {
            CardView::OnSetSide(Side::Front);
            PlayEffect("Reveal");
            SetActive(newCardTag, showNewTag);
        })
        .Append(turn(0, flipEndConfig))
        .AppendCallback([this] {
            PlaySound(SoundId::Card);
            if (cardEndFlipCallback) cardEndFlipCallback();
        });
}

}  // namespace Halvery::Vantrel::Views
