#pragma once

#include "cards/views/card_view.hpp"
#include "engine/animation/animator.hpp"
#include "framework/animation/tween_utils.hpp"

namespace Halvery::Vantrel::Views {

/// A card that glows in its rarity's colour while face down, and turns over when its front is asked for.
class CardRevealView : public CardView {
public:
    static constexpr const char* GLOW_FX_ANIMATION_COMMON = "CommonGlow";
    static constexpr const char* REVEAL_FX_ANIMATION_COMMON = "CommonReveal";
    static constexpr const char* GLOW_FX_ANIMATION_UNCOMMON = "UncommonGlow";
    static constexpr const char* REVEAL_FX_ANIMATION_UNCOMMON = "UncommonReveal";
    static constexpr const char* GLOW_FX_ANIMATION_RARE = "RareGlow";
    static constexpr const char* REVEAL_FX_ANIMATION_RARE = "RareReveal";
    static constexpr const char* GLOW_FX_ANIMATION_DIAMOND = "DiamondGlow";
    static constexpr const char* REVEAL_FX_ANIMATION_DIAMOND = "DiamondReveal";
    static constexpr const char* GLOW_FX_ANIMATION_ONYX = "OnyxGlow";
    static constexpr const char* REVEAL_FX_ANIMATION_ONYX = "OnyxReveal";

    /// The effect of a side: the glow of the back or the reveal of the front, by rarity. A rarity without one gets a
    /// name that no animator has.
    static std::string EffectStateName(Side side, std::string_view rarity);

    using CardView::Populate;
    void Populate(CardPtr cardModel, bool showsNewTag, SimpleTweenConfig flipStart, SimpleTweenConfig flipEnd,
                  Action onFlipEnded);
    /// Also drops a flip in progress, without its callback.
    void DisableRevealFXs();

    /// The front's effect throws paper, which the holder of the card draws where it crosses no card.
    Event<> PaperThrown;

private:
    void Bind(Binder& bind) override;
    void InternalPopulate(const SettingsData* settings) override;
    void OnSetSide(Side side) override;
    void PlayEffect(Side side);
    void Flip();

    Ref<Animator> _revealFXAnimator;
    Ref<Node> _newCardTag;
    SimpleTweenConfig _flipStartConfig, _flipEndConfig;
    Action _cardEndFlipCallback;
    bool _showNewTag = false;
    /// Filling a card sets its side, which is no reveal.
    bool isPopulating = false;
};

}  // namespace Halvery::Vantrel::Views
