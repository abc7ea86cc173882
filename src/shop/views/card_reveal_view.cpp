/*
 * Turns a card over in the shop and plays the effect of its rarity on each side. Populate stores
 * the timing and the callback and fills the card without any effect. A later change of side then
 * goes through OnSetSide, which glows for the back or starts Flip for the front. Flip swaps the
 * picture halfway through the turn and calls back at the end.
 */
#include "shop/views/card_reveal_view.hpp"

#include "app/audio/sound_id.hpp"
#include "cards/model/alchemy_card.hpp"

namespace Halvery::Vantrel::Views {

REGISTER_COMPONENT(CardRevealView);

// For example, the back of a "Rare" card gives "RareGlow" and its front "RareReveal". The match is
// exact, so "rare" ends in the error text.
std::string CardRevealView::EffectStateName(Side side, std::string_view rarity) {
    struct Effects {
        std::string_view Rarity;
        const char* Glow;
        const char* Reveal;
    };
    static constexpr std::array ByRarity{Effects{"Common", GLOW_FX_ANIMATION_COMMON, REVEAL_FX_ANIMATION_COMMON},
                                         Effects{"Uncommon", GLOW_FX_ANIMATION_UNCOMMON, REVEAL_FX_ANIMATION_UNCOMMON},
                                         Effects{"Rare", GLOW_FX_ANIMATION_RARE, REVEAL_FX_ANIMATION_RARE},
                                         Effects{"Diamond", GLOW_FX_ANIMATION_DIAMOND, REVEAL_FX_ANIMATION_DIAMOND},
                                         Effects{"Onyx", GLOW_FX_ANIMATION_ONYX, REVEAL_FX_ANIMATION_ONYX}};
    const auto effects = std::ranges::find(ByRarity, rarity, &Effects::Rarity);
    if (effects == ByRarity.end())
        return fmt::format("Bad Side/Rarity: {}, {}", side == Side::Back ? "Back" : "Front", rarity);
    return side == Side::Back ? effects->Glow : effects->Reveal;
}

void CardRevealView::Bind(Binder& bind) {
    CardView::Bind(bind);
    bind.Self(_revealFXAnimator);
    bind("newTag", _newCardTag);
    bind.Method("ThrowPaper", [this](const Message&) { PaperThrown.Raise(); });
}

void CardRevealView::Populate(CardPtr cardModel, bool showsNewTag, SimpleTweenConfig flipStart,
                              SimpleTweenConfig flipEnd, Action onFlipEnded) {
    // The settings are stored before the base class fills the card; the tag stays hidden until
    // Flip reaches the front.
    _showNewTag = showsNewTag;
    _flipStartConfig = flipStart;
    _flipEndConfig = flipEnd;
    _cardEndFlipCallback = std::move(onFlipEnded);
    SetActive(_newCardTag, false);
    CardView::Populate(std::move(cardModel), BattlePlayType::None);
}

void CardRevealView::InternalPopulate(const SettingsData* settings) {
    // The base call can set the side, and OnSetSide must see the flag by then, or filling a card
    // would start a flip.
    isPopulating = true;
    CardView::InternalPopulate(settings);
    isPopulating = false;
}

void CardRevealView::DisableRevealFXs() {
    Tweens::KillAll(GetNode());
    _revealFXAnimator->Reset();
    _revealFXAnimator->Play("Idle");
}

void CardRevealView::OnSetSide(Side side) {
    if (isPopulating) return CardView::OnSetSide(side);
    // Ends a flip still under way, so that two turns never rotate the same node at once.
    Tweens::CompleteAll(GetNode());
    if (side == Side::Front) return Flip();
    PlayEffect(Side::Back);
    CardView::OnSetSide(Side::Back);
}

void CardRevealView::PlayEffect(Side side) {
    const std::string& rarity = currentModel->CardRarity;
    const std::string state = EffectStateName(side, rarity);
    // Playing a state that the animator lacks is a broken template here, so the name that no animator has is told.
    if (std::ranges::find(AlchemyCard::RarityOrder, rarity) == AlchemyCard::RarityOrder.end()) {
        return Log::Warning("{}", state);
    }
    _revealFXAnimator->Play(state);
}

void CardRevealView::Flip() {
    // Both halves rotate about the vertical axis: the first to 90 degrees, the second back to 0.
    const auto turn = [this](float degrees, const SimpleTweenConfig& config) {
        return Tweens::Rotate(GetNode(), {0, degrees, 0}, config.Time).SetEase(config.Easing).SetDelay(config.Delay);
    };
    Sequence(GetNode())
        .Append(turn(90, _flipStartConfig))
        .AppendCallback([this] {
            // At 90 degrees the card stands edge-on and shows neither side, so the swap goes
            // unseen.
            CardView::OnSetSide(Side::Front);
            PlayEffect(Side::Front);
            SetActive(_newCardTag, _showNewTag);
        })
        .Append(turn(0, _flipEndConfig))
        .AppendCallback([this] {
            PlaySound(SoundId::Card);
            if (_cardEndFlipCallback) _cardEndFlipCallback();
        });
}

}  // namespace Halvery::Vantrel::Views
