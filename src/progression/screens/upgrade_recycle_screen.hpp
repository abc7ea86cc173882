/*
 * Declares the screen that ties the upgrade, fusion and recycle views to one controller. The
 * controller holds the card rules and the current selection, while the screen holds the views, the
 * tweens and the state of the flow. Accessors lend these parts out by reference, so the views work
 * on the same shelf, result card and controller as the screen. currentArea and isInFusionView
 * record where the player is, and a nesting counter marks the times when input is held back.
 */
#pragma once

#include <memory>
#include <vector>

#include "cards/views/card_ui_view.hpp"
#include "cards/views/searchable_card_scroller.hpp"
#include "framework/animation/tween_sequence.hpp"
#include "framework/screens/screen.hpp"
#include "progression/screens/upgrade_recycle_screen_parameters.hpp"
#include "progression/upgrade_recycle_controller.hpp"
#include "progression/views/upgrade_widgets.hpp"

namespace Halvery::Vantrel::Views {
// The header holds these views only through Ref members, so their names are enough here. Code that
// calls into a view must include that view's own header.
class FusionContentView;
class RecycleContentView;
class UpgradeContentView;
}  // namespace Halvery::Vantrel::Views

namespace Halvery::Vantrel {

/// Where cards are upgraded, fused and recycled. It leads the flows; its views animate them.
class UpgradeRecycleScreen : public Screen {
public:
    using Parameters = UpgradeRecycleScreenParameters;
    using Area = Parameters::Area;
    static constexpr const char* GUIName = Parameters::GUIName;
    static constexpr const char* BackgroundAnimation_ToUpgrade = "ToUpgrade";
    static constexpr const char* BackgroundAnimation_UpgradeIdle = "UpgradeIdle";
    static constexpr const char* BackgroundAnimation_ToRecycle = "ToRecycle";
    static constexpr const char* BackgroundAnimation_RecycleIdle = "RecycleIdle";
    static constexpr const char* AreaSwitchingButtonAnimation_AreaIndex = "AreaIndex";
    static constexpr int AreaSwitchingButtonAnimation_AreaIndex_Fusion = 0;
    static constexpr int AreaSwitchingButtonAnimation_AreaIndex_Upgrade = 1;
    static constexpr int AreaSwitchingButtonAnimation_AreaIndex_Recycle = 2;

    bool TutorialMode = false;

    // The accessors that return a plain reference dereference their member first, so they may be
    // called only once that member is set. The controller pointer, for one, starts out null.
    UpgradeRecycleController& Controller() const { return *controller; }
    SearchableCardScroller& Shelf() const { return *scroller; }
    CardScroller& Carousel() const { return scroller->CardScroller(); }
    UpgradeOptionsHud& OptionsHud() const { return *optionsHud; }
    CardUIView& ResultCardView() const { return *resultCardView; }
    TweenSequence& ResultCardTweenSequence() const { return *resultCardTweenSequence; }
    CurrencyAmountElement& DustAmountElement() const { return *dustAmountElement; }
    Node& RecycleButtonTransform() const { return recycleAreaButton->GetNode(); }
    // Hands out the Ref itself instead of dereferencing it, so asking for it needs no element to
    // be set.
    const Ref<Node>& AbilityInfoTutorial() const { return abilityInfoTutorialHighlightElement; }

    /// They nest.
    void BlockInput() { ++inputBlockCounter; }
    void ReleaseInput();
    /// Asked for an input, so it warns when the answer is yes.
    bool IsInputBlocked() const;
    // Reads the counter without the warning that IsInputBlocked gives, so it suits code that just
    // wants to know the state.
    bool IsBusy() const { return inputBlockCounter > 0; }

    void ShowUpgradeView(bool immediate);
    void ShowRecycleView(bool immediate);
    /// Sets the carousel up for the current area.
    void RefreshScroller();
    /// Hands the carousel the area's list anew.
    void ShowLibrary();
    void ShowDustBalance(bool animate);
    void OnUpgradeCardLevelSelected(int level) { SetupUpgradeOptions(level); }
    void ResetResultCard();
    void PlayOverlayTween();
    void DisableOverlay();

private:
    // The values come from the AreaIndex constants above, so the two can't drift apart. Fusion has
    // an index here but no value in Area.
    enum class AreaIndex {
        Fusion = AreaSwitchingButtonAnimation_AreaIndex_Fusion,
        Upgrade = AreaSwitchingButtonAnimation_AreaIndex_Upgrade,
        Recycle = AreaSwitchingButtonAnimation_AreaIndex_Recycle
    };

    // These overrides are private, so they are reached through the base class and not through this
    // type.
    void Bind(Binder& bind) override;
    void OnTamberUIInit() override;
    void OnUIDestroy() override;
    void OnBackButtonPressed() override;

    void EnterArea(Area area, bool immediate);
    void StartAreaTutorial();
    bool IsAreaTutorialActive() const;
    void ShowAreaIndex(AreaIndex index);
    void OnSwitchAreaButtonClicked();
    void CardClickedForRecycle(const CardPtr& card);

    // Takes its own copy of the pointer, so the card stays known here even if the caller's pointer
    // is a controller field that gets cleared on the way.
    void CardClickedForUpgrade(CardPtr card);
    void SetupUpgradeOptions(int level);
    void ShowOptionsAndRelease();
    void OnAcceptUpgrade();
    void PerformUpgrade();
    void ShowUpgradeResult();
    void OnUpgradeAgain();
    void OnCancelUpgrade();

    void ShowFusionView(bool upgradeAgainFlow);
    void LeaveFusionView(bool wasFusionPerformed);
    void PerformFusion();
    void PlayFusion();
    void ShowFusionResult();
    void ShowDeckLimitPopup();
    void OnCancelFusion(bool wasFusionPerformed);

    void ActivateResultContainer(bool isFusion);
    void DeactivateResultContainer();
    void PlayWhiteFlash();
    void FadeTopLeft(bool shown);
    StringsReplacements SelectedLevel() const;

    Ref<HomeOrCloseLook> backButtonLook;
    Ref<Animator> backgroundAnimator, areaButtonsAnimator, topLeftAnimator;
    Ref<Button> upgradeAreaButton, recycleAreaButton;
    Ref<CanvasGroup> topLeftCanvasGroup;
    Ref<CurrencyAmountElement> dustAmountElement;
    Ref<UpgradeContentView> upgradeContentView;
    Ref<FusionContentView> fusionContentView;
    Ref<RecycleContentView> recycleContentView;
    Ref<SearchableCardScroller> scroller;
    Ref<UpgradeRecycleContraptionView> contraptionView;
    Ref<UpgradeOptionsHud> optionsHud;
    Ref<Node> resultCardContainer, abilityInfoTutorialHighlightElement;
    Ref<Node> resultCardParent;
    Ref<CardUIView> resultCardView;
    Ref<TweenSequence> resultCardTweenSequence;
    Ref<UpgradeAbilityInfoContainerFusion> resultAbilityPanel;
    Ref<Image> whiteFlashImage, overlayImage;
    float overlayAlpha = 0.6f;
    SimpleTweenConfig topLeftTween{Seconds(0.5), Ease::OutSine};
    SimpleTweenConfig whiteFlashTween{Seconds(0.4), Ease::OutSine};
    SimpleTweenConfig overlayTween{Seconds(0.3), Ease::OutSine};

    // The screen is the sole owner, so a reference from Controller() must not outlive it. The
    // controller's constructor builds its lists from the current player, so create it once a
    // player is loaded.
    std::unique_ptr<UpgradeRecycleController> controller;
    std::shared_ptr<Parameters> parameters;
    Area currentArea = Area::Upgrade;
    // Counts open blocks instead of holding a flag, so that overlapping animations can each block
    // and release. After two blocks it stands at 2, and a single release still leaves the screen
    // busy.
    int inputBlockCounter = 0;
    bool upgradingAgain = false;
    // Kept apart from currentArea because Area knows just Upgrade and Recycle and can't express
    // fusion.
    bool isInFusionView = false;
};

}  // namespace Halvery::Vantrel
