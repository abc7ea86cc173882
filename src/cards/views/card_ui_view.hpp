#pragma once

#include "cards/views/card_decorations.hpp"
#include "cards/views/card_view.hpp"

namespace Halvery::Vantrel::Views {

/// The full card as menus show it, with the banners, locks and overlays that its decoration data asks for.
class CardUIView : public CardView {
public:
    /// One from the pool, in the middle of `parent` at its natural size times `scale`.
    static CardUIView& Take(Node& parent, float scale = 1);

    void OnReturn(Ostrell::Tamber::PooledObject& returned) override;
    void SetOnClick(ClickCallback callback, bool showFeedback = true) override;
    void RefreshDecoration() override;

    void LoadFragmentBar(int targetLevel, bool showAllFragments);
    Banner GetBanner(bool isCardLevelObtained) const;
    void ShowResearchBanner() { ShowBanner(Banner::Research); }
    bool ShouldShowNewTag() const;
    void ShowLevelReqDecoration(int levelReq);
    void ClearLevelReqDecoration() { SetActive(levelLockView, false); }
    /// The choice lasts until the view goes back to its pool.
    void ToggleDarkOverlayImage(bool enable);
    /// Signals a refused choice.
    void ShakeCard();

protected:
    void Bind(Binder& bind) override;
    void OnSetSide(Side side) override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void InternalPopulate(const SettingsData* settings) override;

private:
    void ShowBanner(Banner kind);
    void ShowPressed(bool pressed);
    void RefreshFragmentBar();
    void RefreshLevelRequirement();
    void RefreshFusionAvailable();
    bool ReferenceReachesLevel() const;

    Ref<Node> clickFeedback, darkOverlay, obtainedMessage, unownedOverlay, featuredBannerContainer;
    Ref<CardBanner> banner;
    Ref<CardLevelLockView> levelLockView;
    Ref<CardFusionDecoration> fusionDecoration;
    float shakeDefaultDurationInSeconds = 0.6f;
    Vec2 shakeDefaultStrength{10, 0};
    int shakeDefaultVibrato = 20;
    bool mustShowDarkOverlay = false;
    bool showClickFeedback = true;
};

}  // namespace Halvery::Vantrel::Views
