/*
 * Declares a full-screen popup that ignores the back button and starts with canExit false; the
 * exit and destroy callbacks come in through SetCallbacksAndAllowExit.
 */
#pragma once

#include "battle/scene/scene_fwd.hpp"
#include "framework/screens/screen.hpp"

namespace Halvery::ThaumerCore::Battle {

/// The versus intro, which covers the screen until the battle scene is ready.
class BattleStartPopup : public Screen {
public:
    static constexpr char GUIName[] = "BattleStartPopup";

    void SetCallbacksAndAllowExit(Action exitCallback, Action destroyCallback);

private:
    struct SideViews {
        Ref<Label> NameText, StarCountText;
        Ref<Image> CharacterImage;
        Ref<Node> StarContainer;
    };

    void Bind(Binder& bind) override;
    bool SendPopupEvents() const override { return true; }
    void OnTamberUIInit() override;
    void OnExit() override;
    void OnUIDestroy() override;
    // The empty override means that a back press does nothing while the intro is up.
    void OnBackButtonPressed() override {}
    Task<> CloseWhenAllowed();

    SideViews player, opponent;
    Seconds timeToClose{1};
    Action onExitCallback, onDestroyCallback;
    // Starts false, so a fresh popup has no permission to leave yet.
    bool canExit = false;
};

}  // namespace Halvery::ThaumerCore::Battle
