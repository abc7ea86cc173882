#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ordered_map.hpp"
#include "framework/component_singleton.hpp"
#include "framework/screens/screen_parameters.hpp"
#include "framework/screens/ui_root.hpp"

namespace Ostrell::Tamber {

class HudElement;

enum class FlowModeEnter { NORMAL, CLOSE_OTHERS, DISABLE_OTHERS };
enum class FlowModeExit { NORMAL, RESTORE_ALL, RESTORE_LAST };

/// Opens and closes screens and popups by the name of their template, and keeps their stack for the back key.
class UIManager : public ComponentSingleton<UIManager> {
public:
    /// Parameters reach a GUI only when it is initialised: on its first opening, or with `forceInit`.
    /// Dropped while a `CLOSE_OTHERS` opening is closing the others.
    void ActivateGUI(std::string guiName, bool forceInit = false, AnyParameters parameters = {},
                     FlowModeEnter enterMode = FlowModeEnter::NORMAL, bool useTransitionController = true);
    void ActivateGUI(std::string guiName, AnyParameters parameters, FlowModeEnter enterMode = FlowModeEnter::NORMAL);
    void ActivateGUI(std::string guiName, FlowModeEnter enterMode);
    void DeactivateGUI(std::string guiName, FlowModeExit exitMode = FlowModeExit::NORMAL,
                       bool useTransitionController = true);

    void ActivateGUIWithInternet(std::string guiName, bool forceInit = false, AnyParameters parameters = {},
                                 FlowModeEnter enterMode = FlowModeEnter::NORMAL, bool useTransitionController = true,
                                 Action onConnectionSuccess = {});
    void DoOrShowInternetRequiredPopup(Action action);

    Task<> CloseAllGUIs(std::vector<std::string> ignoreList = {});
    Task<> CloseOtherGUIs(Ref<UIRoot> currentGUI);
    void DisableOtherGUIs(const UIRoot* currentGUI);
    void RestoreAllGUIs();
    void RestoreLastGUI();

    /// The registered instance, shown or hidden.
    UIRoot* GetActiveGUI(const std::string& guiName) const;
    template <class T>
    T* GetActiveGUIComponent(const std::string& guiName) const {
        const UIRoot* gui = GetActiveGUI(guiName);
        return gui ? gui->GetComponent<T>() : nullptr;
    }
    const OrderedMap<std::string, Ref<UIRoot>>& GetActiveGUIs() const { return activeGuis; }
    bool IsActive(const std::string& guiName) const;
    bool IsTheOnlyGUIActive(const std::string& guiName, const std::vector<std::string>& guisToIgnore = {}) const;
    bool IsTheOnlyNonPopupActive(const std::string& guiName) const;
    /// The GUI that the top one was opened over, or "".
    std::string GetLastGUIName() const;

    /// Does not register the instance.
    UIRoot* CreateGUIFromTemplate(const std::string& guiName, bool createHidden = false);
    void PrecreateGUIs();

    void SetIgnoreBackButton(bool ignore) { ignoreBackButton = ignore; }
    /// Whether a shown GUI is playing its exit; the back key waits for it.
    bool AnyGUIClosing() const;

    void RegisterHudElement(HudElement& element);
    void UnregisterHudElement(HudElement& element);
    void RegisterShowHudOver(UIRoot& root);
    void UnregisterShowHudOver(UIRoot& root);

    void AddPanelToCanvas(Panel& panel);
    void RemovePanelFromCanvas(Panel& panel);
    /// Top-most first; positions are in pixels and default to the pointer's.
    std::vector<Ref<Node>> GetObjectsBelowPointer(std::optional<Vec2> position = {}) const;
    Node* GetObjectBelowPointer(std::optional<Vec2> position = {}) const;

    bool IsInitialized() const { return initialized; }
    float InitialDepth() const { return 500; }
    float ReferenceScreenWidth() const { return 1024; }
    float ReferenceScreenHeight() const { return 768; }

private:
    using GuiFilter = std::function<bool(const std::string& name, const UIRoot& gui)>;

    void Bind(Binder& bind) override;
    void Initialize() override;
    void Update() override;
    Task<> LateInitialize();
    void RemoveDefaultCanvasComponents();
    void RefreshCanvasesAnchoring();

    Task<> Activate(std::string guiName, bool forceInit, AnyParameters parameters, FlowModeEnter enterMode,
                    bool useTransition);
    Task<> Deactivate(std::string guiName, FlowModeExit exitMode, bool useTransition);
    /// With `traceSpared`, also the GUIs that stay are named in the log.
    Task<> CloseMatching(std::string operation, GuiFilter shouldClose, bool traceSpared = false);
    void Unregister(const std::string& guiName);
    UIRoot* TopGUI() const;
    std::vector<std::pair<std::string, Ref<UIRoot>>> Snapshot() const;
    /// Every registered HUD element to the top layer, or back to its own.
    void MoveHud(bool toOriginal);
    void Trace(std::string_view text, std::string_view guiName = {}, std::string_view suffix = {}) const;

    OrderedMap<std::string, Ref<UIRoot>> activeGuis;
    std::vector<std::string> screensQueue;
    std::vector<Ref<HudElement>> hudElements;
    std::vector<Ref<UIRoot>> hudShowingPopups;
    bool printLog = true;
    bool ignoreBackButton = false;
    bool closingAll = false;
    bool initialized = false;
    /// The frame in which a GUI opened, until the covered popups are looked at again.
};

inline UIManager& UI() {
    return UIManager::Instance();
}

}  // namespace Ostrell::Tamber
