#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "framework/screens/screen_parameters.hpp"
#include "framework/screens/transition_controller.hpp"

namespace Ostrell::Tamber {

class Panel;

/// The root of every GUI template. Its panels are drawn on the sort-layer canvases, so once it has woken they are no
/// longer its descendants.
class UIRoot : public Component {
public:
    /// Spared by `CLOSE_OTHERS` and `DISABLE_OTHERS`, and kept off the GUI stack.
    bool AlwaysVisible = false;
    bool RestorePanelsOnHide = true;
    bool Precreate = false;
    bool DestroyOnClose = true;
    /// The driver's gallery leaves its picture to the one run that takes it at the moment that shows it: an overlay
    /// looks like whatever happens to lie under it.
    bool PicturedByHand = false;

    Event<AnyParameters> InitEvent;
    Event<> EnterEvent;
    Event<> DestroyEvent;
    Event<> AboutToBeClosedEvent;
    Event<> ExitEvent;
    Event<> FocusEvent;
    Event<> EnterAnimationEndedEvent;
    Event<> ExitAnimationEndedEvent;
    Event<> BackButtonPressedEvent;
    Event<> AnyGUIDeactivatedEvent;

    bool IsActive() const { return GetNode().ActiveSelf(); }
    void SetActive(bool active);
    bool Initialized() const { return initialized; }
    /// From the start of its close until it is next shown, a GUI takes no input, and neither does what lies beneath it.
    bool IsClosing() const { return closing; }
    bool IsEntering() const { return entering > 0; }
    const std::vector<Ref<Panel>>& Panels() const { return panels; }
    void SetName(const std::string& name) { GetNode().SetName(name); }

    void Initialize(const AnyParameters& parameters);
    Task<> OnEnter(bool allowTransition);
    void OnFocus() { FocusEvent.Raise(); }
    /// Plays the exit; hides nothing.
    Task<> Close(bool allowTransition);
    Task<> RunTransition(bool allowTransition, TransitionController::TransitionType type);
    void Destroy();

    void DispatchBackButtonPressed();
    void DispatchExitEvent() { ExitEvent.Raise(); }
    void DispatchAboutToBeClosed() { AboutToBeClosedEvent.Raise(); }
    void DispatchAnyGUIDeactivatedEvent() { AnyGUIDeactivatedEvent.Raise(); }

private:
    void Bind(Binder& bind) override;
    void Awake() override;
    void PlacePanels(bool onCanvases);
    void SetClosing(bool value);

    Ref<TransitionController> transitionController;
    std::vector<Ref<Panel>> panels;
    int entering = 0;
    bool initialized = false;
    bool panelsInManager = false;
    bool closing = false;
};

}  // namespace Ostrell::Tamber
