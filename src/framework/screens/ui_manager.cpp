/*
 * Opens, closes, hides and restores GUIs by name. activeGuis maps names to instances, hidden ones
 * included, while screensQueue holds the opening order without the AlwaysVisible ones; its last
 * name is the GUI that gets the back key and that RestoreLastGUI brings back. Activate and
 * Deactivate are coroutines that the public calls start without waiting, so a GUI may still be
 * opening or closing when those return. The manager also passes panels on to the canvases and
 * lifts HUD elements while at least one popup asks for it.
 */
#include "framework/screens/ui_manager.hpp"

#include <algorithm>
#include <ranges>

#include "engine/core/text.hpp"
#include "engine/input/event_system.hpp"
#include "engine/scene/template_library.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/popups/base_popup.hpp"
#include "framework/screens/canvas_manager.hpp"
#include "framework/screens/hud_element.hpp"
#include "framework/services.hpp"

namespace Ostrell::Tamber {
namespace {

// Null references are dropped first, so that the size RegisterShowHudOver checks counts only
// popups that still exist. Adding an item twice keeps one entry and returns false.
template <class T>
bool AddOnce(std::vector<Ref<T>>& set, T& item) {
    std::erase(set, nullptr);
    if (std::ranges::count(set, Ref<T>(item))) return false;
    set.emplace_back(item);
    return true;
}

// Dropping null references here as well lets the HUD return even if another popup was destroyed
// without unregistering.
template <class T>
void Remove(std::vector<Ref<T>>& set, T& item) {
    std::erase(set, Ref<T>(item));
    std::erase(set, nullptr);
}

// The exit event goes out while the GUI still exists and is active. DestroyOnClose then decides
// whether the instance goes or is only hidden for another opening.
void FinishClosing(UIRoot& gui) {
    gui.DispatchExitEvent();
    if (gui.DestroyOnClose) {
        gui.Destroy();
    } else {
        gui.SetActive(false);
    }
}

}  // namespace

REGISTER_COMPONENT(UIManager);

void UIManager::Bind(Binder& bind) {
    bind.Attribute("printLog", printLog);
}

void UIManager::Initialize() {
    // Must come before CanvasManager's Init: it stores the match of the default canvas, which the
    // new canvases read as they are set up.
    RemoveDefaultCanvasComponents();
    RefreshCanvasesAnchoring();
    CanvasManager::Instance().Init();
    GetNode().SetWorldPosition(Vec3(0));
    // Not awaited, so Initialize returns a frame before the precreated GUIs exist and initialized
    // is set.
    LateInitialize();
}

Task<> UIManager::LateInitialize() {
    co_await NextFrame();
    PrecreateGUIs();
    initialized = true;
}

void UIManager::Update() {
    const auto& input = Input();
    // While a GUI is on its way out, neither it nor what it uncovers takes the back key: the one press would
    // otherwise reach both.
    if (input.Enabled() && !ignoreBackButton && input.KeyDown(Key::Escape) && !AnyGUIClosing()) {
        // If the top GUI is hidden the press is dropped; it does not fall through to the one
        // beneath.
        if (UIRoot* top = TopGUI(); top && top->IsActive()) top->DispatchBackButtonPressed();
    }
    RefreshCanvasesAnchoring();
}

bool UIManager::AnyGUIClosing() const {
    // Unregistered as soon as its close begins, a GUI that goes with its close is found among the children.
    return std::ranges::any_of(GetNode().Children(), [](const auto& child) {
        const UIRoot* gui = child->template GetComponent<UIRoot>();
        return gui && gui->IsActive() && gui->IsClosing();
    });
}

void UIManager::RemoveDefaultCanvasComponents() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    CanvasManager::Instance().SetCanvasScalerValues(canvas->Match());
    canvas->DestroyComponent();
}

void UIManager::RefreshCanvasesAnchoring() {
    if (GetNode().LocalScale() != Vec3(1)) GetNode().SetLocalScale(1);
}

void UIManager::ActivateGUI(std::string guiName, bool forceInit, AnyParameters parameters, FlowModeEnter enterMode,
                            bool useTransitionController) {
    // While CloseOtherGUIs is at work, requests are dropped and not queued. The other overloads
    // come through here too.
    if (!closingAll) Activate(std::move(guiName), forceInit, std::move(parameters), enterMode, useTransitionController);
}

void UIManager::ActivateGUI(std::string guiName, AnyParameters parameters, FlowModeEnter enterMode) {
    ActivateGUI(std::move(guiName), false, std::move(parameters), enterMode);
}

void UIManager::ActivateGUI(std::string guiName, FlowModeEnter enterMode) {
    ActivateGUI(std::move(guiName), false, {}, enterMode);
}

Task<> UIManager::Activate(std::string guiName, bool forceInit, AnyParameters parameters, FlowModeEnter enterMode,
                           bool useTransition) {
    Trace("Activate GUI", guiName, "Begin");
    // An instance already registered under the name is used again, even if it is hidden; only
    // otherwise is a new one made.
    Ref<UIRoot> gui = GetActiveGUI(guiName);
    if (!gui) gui = CreateGUIFromTemplate(guiName);

    if (enterMode == FlowModeEnter::CLOSE_OTHERS) {
        // The new GUI is shown only after the others have finished closing, whereas DISABLE_OTHERS
        // hides them at once.
        co_await CloseOtherGUIs(gui);
    } else if (enterMode == FlowModeEnter::DISABLE_OTHERS) {
        DisableOtherGUIs(gui.Get());
    }

    if (gui) {
        activeGuis[guiName] = gui;
        if (!gui->AlwaysVisible) {
            // Moves the name to the end without leaving a duplicate: opening A with A, B, C queued
            // gives B, C, A.
            std::erase(screensQueue, guiName);
            screensQueue.push_back(guiName);
        }
        gui->SetActive(true);
        // A reused GUI that is already initialised ignores the new parameters unless forceInit is
        // set.
        if (forceInit || !gui->Initialized()) gui->Initialize(parameters);
        // A GUI may close itself while it initialises; entering would bring it back over its own exit.
        if (GetActiveGUI(guiName) == gui.Get()) {
            gui->OnEnter(useTransition);
            gui->OnFocus();
        }
    }
    Trace("Activate GUI", guiName, "End");
}

void UIManager::DeactivateGUI(std::string guiName, FlowModeExit exitMode, bool useTransitionController) {
    Deactivate(std::move(guiName), exitMode, useTransitionController);
}

Task<> UIManager::Deactivate(std::string guiName, FlowModeExit exitMode, bool useTransition) {
    Trace("Deactivate GUI", guiName, "Begin");
    const Ref<UIRoot> gui = GetActiveGUI(guiName);
    Task<> close;
    if (gui) {
        // The close starts here but is awaited further down, so a restored GUI comes up while this
        // one is still leaving. Unregistering at once lets RestoreLastGUI find the GUI beneath:
        // with Menu, Shop and Offer queued, closing Offer leaves Shop last.
        close = gui->Close(useTransition);
        if (gui->DestroyOnClose) Unregister(guiName);
    }
    if (exitMode == FlowModeExit::RESTORE_ALL) RestoreAllGUIs();
    if (exitMode == FlowModeExit::RESTORE_LAST) RestoreLastGUI();

    co_await close;
    if (gui) FinishClosing(*gui);
    // A popup that was restored in place of its screen would leave nothing on show when it closes.
    if (gui && gui->DestroyOnClose && !closingAll && TopGUI() &&
        std::ranges::none_of(screensQueue, [this](const auto& name) { return IsActive(name); })) {
        // AlwaysVisible GUIs are not in the queue, so one of them being on show does not prevent
        // this.
        RestoreLastGUI();
    }

    // Runs even when no GUI had the given name, and reaches the active GUIs still registered at
    // this point.
    for (const auto& [name, other] : Snapshot()) {
        if (other && other->IsActive()) other->DispatchAnyGUIDeactivatedEvent();
    }
    Trace("Deactivate GUI", guiName, "End");
}

void UIManager::ActivateGUIWithInternet(std::string guiName, bool forceInit, AnyParameters parameters,
                                        FlowModeEnter enterMode, bool useTransitionController,
                                        Action onConnectionSuccess) {
    // The action holds copies of the arguments, so it does not depend on this call still running
    // when it is carried out.
    const Action activate = WhileAlive([=, this] {
        ActivateGUI(guiName, forceInit, parameters, enterMode, useTransitionController);
        if (onConnectionSuccess) onConnectionSuccess();
    });
    if (const auto& connection = Global<FrameworkServices>().Connection) {
        connection->DoWithInternetConnection(activate, onConnectionSuccess);
    } else {
        activate();
    }
}

void UIManager::DoOrShowInternetRequiredPopup(Action action) {
    if (const auto& connection = Global<FrameworkServices>().Connection) {
        connection->DoWithInternetConnection(action, action);
    } else {
        action();
    }
}

// Unlike CloseOtherGUIs, this also closes AlwaysVisible GUIs unless their names are in the ignore
// list, and it does not block ActivateGUI meanwhile.
Task<> UIManager::CloseAllGUIs(std::vector<std::string> ignoreList) {
    Trace("CloseAllGUIs Begin");
    co_await CloseMatching(
        "CloseAllGUIs",
        [ignoreList](const std::string& name, const UIRoot&) { return std::ranges::count(ignoreList, name) == 0; },
        true);
    Trace("CloseAllGUIs End");
}

// With a null currentGUI, as after a failed creation, it closes all but the AlwaysVisible GUIs. A
// standard exception is reported here and does not reach Activate, which then carries on with the
// opening.
Task<> UIManager::CloseOtherGUIs(Ref<UIRoot> currentGUI) {
    Trace("CloseOtherGUIs Begin");
    closingAll = true;
    try {
        co_await CloseMatching("CloseOtherGUIs", [currentGUI](const std::string&, const UIRoot& gui) {
            return &gui != currentGUI.Get() && !gui.AlwaysVisible;
        });
    } catch (const std::exception&) {
        ReportFailure();
    }
    // Also reached after a reported failure; if the flag stayed set, ActivateGUI would go on
    // dropping requests.
    closingAll = false;
    Trace("CloseOtherGUIs End");
}

// Works in two passes: the closes are started together and awaited as a group, so the wait is for
// the slowest and not for their sum. Only then are the exit events sent and the GUIs destroyed or
// hidden.
Task<> UIManager::CloseMatching(std::string operation, GuiFilter shouldClose, bool traceSpared) {
    std::vector<Task<>> closes;
    for (const auto& [name, gui] : Snapshot()) {
        if (gui && shouldClose(name, *gui)) closes.push_back(gui->Close(true));
    }
    co_await WhenAll(std::move(closes));

    // A new snapshot is needed because GUIs may have been registered or removed during the wait.
    for (const auto& [name, gui] : Snapshot()) {
        if (traceSpared) Trace(operation, name);
        if (!gui || !shouldClose(name, *gui)) continue;
        if (!traceSpared) Trace(operation, name);
        FinishClosing(*gui);
        // An exit hook may have opened this GUI again; the new instance keeps the name.
        if (gui->DestroyOnClose && GetActiveGUI(name) == gui.Get()) Unregister(name);
    }
}

// Hides without calling Close, so there is no transition. The GUIs stay registered and queued,
// which is what lets the restore modes bring them back.
void UIManager::DisableOtherGUIs(const UIRoot* currentGUI) {
    Trace("DisableOtherGUIs");
    for (const auto& [name, gui] : Snapshot()) {
        if (!gui || gui.Get() == currentGUI || gui->AlwaysVisible) continue;
        gui->DispatchExitEvent();
        gui->SetActive(false);
    }
}

void UIManager::RestoreAllGUIs() {
    Trace("RestoreAllGUIs");
    // Goes by the registered GUIs and not by the queue, so hidden AlwaysVisible ones return as
    // well.
    for (const auto& [name, gui] : Snapshot()) {
        if (!gui || gui->IsActive()) continue;
        gui->SetActive(true);
        gui->OnEnter(true);
        gui->OnFocus();
    }
}

void UIManager::RestoreLastGUI() {
    Trace("RestoreLastGUI");
    UIRoot* top = TopGUI();
    if (!top) return;
    Trace("RestoreLastGUI", top->Name());
    if (!top->IsActive()) {
        top->SetActive(true);
        top->OnEnter(true);
    }
    // A top GUI that is already on show does not enter again, but it still gets the focus.
    top->OnFocus();
}

// Finds a registered GUI whether or not it is shown, despite the name; IsActive also checks that
// it is on show.
UIRoot* UIManager::GetActiveGUI(const std::string& guiName) const {
    const Ref<UIRoot>* gui = activeGuis.Find(guiName);
    return gui ? gui->Get() : nullptr;
}

bool UIManager::IsActive(const std::string& guiName) const {
    const UIRoot* gui = GetActiveGUI(guiName);
    return gui && gui->IsActive();
}

// Names are compared without regard to case. With "Shop" and "Hud" on show, asking for "shop"
// gives true if "hud" is ignored and false if not. It is also false when the named GUI itself is
// not shown.
bool UIManager::IsTheOnlyGUIActive(const std::string& guiName, const std::vector<std::string>& guisToIgnore) const {
    bool shown = false;
    for (const auto& [name, gui] : activeGuis) {
        if (!gui || !gui->IsActive()) continue;
        const auto isNamed = [&](const std::string& other) { return EqualsIgnoreCase(name, other); };
        if (isNamed(guiName)) {
            shown = true;
        } else if (std::ranges::none_of(guisToIgnore, isNamed)) {
            return false;
        }
    }
    return shown;
}

// A GUI counts as a popup if it has a BasePopup component. The name must match exactly here,
// including case.
bool UIManager::IsTheOnlyNonPopupActive(const std::string& guiName) const {
    for (const auto& [name, gui] : activeGuis) {
        if (name != guiName && gui && gui->IsActive() && !gui->GetComponent<BasePopup>()) return false;
    }
    return IsActive(guiName);
}

// The name below the top one: with Menu and Shop queued it is Menu. The GUI it names may be
// hidden.
std::string UIManager::GetLastGUIName() const {
    return screensQueue.size() < 2 ? "" : screensQueue[screensQueue.size() - 2];
}

// Logs an error and returns null if there is no such template or its root node has no UIRoot.
// Registering the result is left to the caller.
UIRoot* UIManager::CreateGUIFromTemplate(const std::string& guiName, bool createHidden) {
    const Template source = Template::Find(guiName);
    UIRoot* gui = source ? source.Instantiate(&GetNode()).GetComponent<UIRoot>() : nullptr;
    if (!gui) {
        Log::Error("GUI template not found:  {}", guiName);
    } else if (createHidden) {
        gui->SetActive(false);
    }
    return gui;
}

void UIManager::PrecreateGUIs() {
    const auto& library = Global<TemplateLibrary>();
    for (const std::string& name : library.Names()) {
        if (library.FindDefinition(name)->Get("precreate") != "true") continue;
        // Registered but not queued, so the GUI gets no back key until it is opened. Activate then
        // finds this instance and initialises it.
        if (UIRoot* gui = CreateGUIFromTemplate(name, true)) activeGuis[name] = gui;
    }
}

void UIManager::RegisterHudElement(HudElement& element) {
    AddOnce(hudElements, element);
    // An element that appears while a popup is already holding the HUD up is lifted straight away.
    if (!hudShowingPopups.empty()) element.MoveHudLayer(false);
}

void UIManager::UnregisterHudElement(HudElement& element) {
    std::erase(hudElements, Ref<HudElement>(element));
}

void UIManager::RegisterShowHudOver(UIRoot& root) {
    AddOnce(hudShowingPopups, root);
    // Only the first popup lifts the HUD. With two registered, removing one leaves it lifted, and
    // removing the second sends it back.
    if (hudShowingPopups.size() == 1) MoveHud(false);
}

void UIManager::UnregisterShowHudOver(UIRoot& root) {
    Remove(hudShowingPopups, root);
    if (hudShowingPopups.empty()) MoveHud(true);
}

void UIManager::MoveHud(bool toOriginal) {
    // Loops over a copy because MoveHudLayer raises an event, and a listener may register or
    // unregister elements.
    for (const auto& element : std::vector(hudElements)) {
        if (element) element->MoveHudLayer(toOriginal);
    }
}

void UIManager::AddPanelToCanvas(Panel& panel) {
    CanvasManager::Instance().AddPanelToCanvas(panel);
}

void UIManager::RemovePanelFromCanvas(Panel& panel) {
    CanvasManager::Instance().RemovePanelFromCanvas(panel);
}

std::vector<Ref<Node>> UIManager::GetObjectsBelowPointer(std::optional<Vec2> position) const {
    std::vector<Ref<Node>> nodes;
    for (const auto& graphic : GraphicsAt(position.value_or(Input().PointerPosition()))) {
        nodes.emplace_back(graphic->GetNode());
    }
    return nodes;
}

Node* UIManager::GetObjectBelowPointer(std::optional<Vec2> position) const {
    const auto nodes = GetObjectsBelowPointer(position);
    return nodes.empty() ? nullptr : nodes.front().Get();
}

void UIManager::Unregister(const std::string& guiName) {
    activeGuis.erase(guiName);
    std::erase(screensQueue, guiName);
}

// Null when the queue is empty, and also when the last name no longer has a living instance.
UIRoot* UIManager::TopGUI() const {
    return screensQueue.empty() ? nullptr : GetActiveGUI(screensQueue.back());
}

// Callers run hooks that may open or close GUIs, which would change the map under a direct loop.
// The copied references can become null meanwhile, so the loops test them.
std::vector<std::pair<std::string, Ref<UIRoot>>> UIManager::Snapshot() const {
    return {activeGuis.begin(), activeGuis.end()};
}

void UIManager::Trace(std::string_view text, std::string_view guiName, std::string_view suffix) const {
    if (printLog)
        Log::Info("[UI] {}{}{}{}{}", text, guiName.empty() ? "" : " ", guiName, suffix.empty() ? "" : " ", suffix);
}

}  // namespace Ostrell::Tamber
