#pragma once

#include <optional>
#include <string>

#include "framework/base_component.hpp"
#include "framework/screens/ui_manager.hpp"

namespace Ostrell::Tamber {

/// The base of every screen and popup: turns its `UIRoot`'s events into hooks.
class Screen : public BaseComponent {
public:
    const std::string& GetGUIName() const { return Name(); }
    /// "UI_<GUI name>_<suffix>".
    std::string GetStringID(std::string_view suffix) const { return GetStringID(GetGUIName(), suffix); }
    static std::string GetStringID(std::string_view guiName, std::string_view suffix);
    UIRoot& Root() const { return *uiRoot; }

    std::string PopupName() const { return customPopupName.value_or(GetGUIName()); }
    void SetPopupEventRewardParameters(std::string type, int amount, std::optional<std::string> popupName = {});
    void OnCallToActionClicked() { SendPopupEvent("PopupClick"); }
    void OnHomeButtonPressed();

protected:
    /// The parameters of the latest initialisation; null when absent or of another type.
    template <class T>
    std::shared_ptr<T> GetParameters() const {
        return screenParameters.As<T>();
    }

    /// Closes this GUI without a sound.
    void Deactivate(FlowModeExit exitMode = FlowModeExit::NORMAL) { UI().DeactivateGUI(GetGUIName(), exitMode); }

    /// Ties a button with the id "back" to the back key's path and one with the id "home" to the main menu.
    void Bind(Binder& bind) override;

    virtual bool SendPopupEvents() const { return false; }
    virtual void OnAwake() {}
    virtual void OnTamberUIInit() {}
    virtual void OnEnter() {}
    virtual void OnFocus() {}
    virtual void OnAboutToBeClosed() {}
    virtual void OnExit() { SendPopupEvent("PopupClose"); }
    virtual void OnBackButtonPressed() { Deactivate(); }
    virtual void OnUIDestroy() {}
    virtual void OnEnterAnimationEnded() {}
    virtual void OnExitAnimationEnded() {}
    virtual void OnAnyGUIDeactivated() {}

    std::optional<std::string> customPopupName;

private:
    void Awake() final;
    void OnTamberUIInitInternal(const AnyParameters& parameters);
    void SendPopupEvent(const std::string& eventName) const;

    Ref<UIRoot> uiRoot;
    AnyParameters screenParameters;
    std::string rewardType;
    int rewardAmount = 0;
};

}  // namespace Ostrell::Tamber
