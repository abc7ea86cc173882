#pragma once

#include "cards/views/card_view.hpp"
#include "engine/animation/animator.hpp"
#include "framework/animation/tween_utils.hpp"

namespace Halvery::Vantrel::Views {

/// A card that glows in its rarity's colour while face down, and turns over when its front is asked for.
class CardRevealView : public CardView {
public:
    using CardView::Populate;
    void Populate(CardPtr cardModel, bool showsNewTag, SimpleTweenConfig flipStart, SimpleTweenConfig flipEnd,
                  Action onFlipEnded);
    /// Also drops a flip in progress, without its callback.
    void DisableRevealFXs();

private:
    void Bind(Binder& bind) override;
    void InternalPopulate(const SettingsData* settings) override;
    void OnSetSide(Side side) override;
    void PlayEffect(std::string_view kind);
    void Flip();

    Ref<Animator> revealFXAnimator;
    Ref<Node> newCardTag;
    SimpleTweenConfig flipStartConfig, flipEndConfig;
    Action cardEndFlipCallback;
    bool showNewTag = false;
    /// Filling a card sets its side, which is no reveal.
    bool isPopulating = false;
};

}  // namespace Halvery::Vantrel::Views
