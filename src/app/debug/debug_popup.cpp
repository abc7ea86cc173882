/*
 * Runs the developers' menu, a popup whose toggles show and hide pages, and a second popup that
 * lists features with their descriptions. Components get their references in Bind, and the later
 * hooks OnAwake, Start and OnTamberUIInit use them. Menu entries are plain objects that write
 * their text into a node made from a template and subscribe their action to its button. A toggle
 * entry reuses that wiring and adds a step that refreshes its text.
 */
#include "app/debug/debug_popup.hpp"

#include "app/data/feature_manager.hpp"
#include "cards/views/searchable_card_scroller.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/popups/popup_parameters.hpp"

namespace Halvery::Vantrel::Screens {

REGISTER_COMPONENT(DebugPopup);

// Each control is passed as the owner of its own subscription, so no popup instance is involved
// and the method can be static.
void DebugPopup::SetupCallback(InputField& input, Button& button, const Action& callback) {
    button.OnClick.Subscribe(&button, callback);
    input.OnSubmit.Subscribe(&input, callback);
}

void DebugPopup::DisplayMessage(std::string message) {
    ShowSmallPopup(std::move(message));
}

// The pointer to member lets one lookup serve the three accessors: &DebugPopup::titleTemplate, for
// instance, reads that field from the popup that is active now.
Template DebugPopup::OfOpenPopup(Template DebugPopup::* field) {
    const DebugPopup* open = UI().GetActiveGUIComponent<DebugPopup>(GUIName);
    return open ? open->*field : Template();
}

void DebugPopup::Bind(Binder& bind) {
    BasePopup::Bind(bind);
    bind.All("tab", tabs);
    bind.All("page", pages);
    bind.Attribute("separatorTemplate", separatorTemplate);
    bind.Attribute("titleTemplate", titleTemplate);
    bind.Attribute("optionTemplate", optionTemplate);
    // Tabs and pages are paired by position. With three tabs and two pages, pages.at(2) in OnAwake
    // would throw.
    if (tabs.size() != pages.size()) bind.Complain("Each tab needs a page");
}

void DebugPopup::OnAwake() {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // Each toggle controls just its own page, so moving to another tab takes two events: one
        // hides the old page, the other shows the new one. The page is captured by value because
        // the handler outlives the loop.
        tabs[i]->GetComponent<Toggle>()->OnValueChanged.Subscribe(
            this, [page = pages.at(i)](bool isOn) { page->SetActive(isOn); });
    }
}

/// Holds the controls of a developer tool that has no behaviour in this build.
class DebugPopupTab : public BaseComponent {
protected:
    void Bind(Binder& bind) override { bind.All("control", controls); }

private:
    std::vector<Ref<Node>> controls;
};

class DebugPopupMainTab : public DebugPopupTab {};
class DebugPopupBattleTab : public DebugPopupTab {};
class DebugPopupAdventureTab : public DebugPopupTab {};
/// The step drop-down, its apply button and a list of option entries, none of them wired in this build.
class DebugPopupTutorialTab : public DebugPopupTab {
    void Bind(Binder& bind) override {
        // This override replaces the base version, so without the call the shared controls would
        // stay unbound.
        DebugPopupTab::Bind(bind);
        bind("step", stepDropdown);
        bind("apply", applyButton);
        bind("options/content", optionsContainer);
    }

    Ref<Dropdown> stepDropdown;
    Ref<Button> applyButton;
    Ref<Node> optionsContainer;
};
class DebugAddBattleCard : public DebugPopupTab {};

/// The library editor's controls, none of them wired in this build.
class DebugEditLibraryScreen : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("library", library);
    }

    Ref<SearchableCardScroller> library;
};

REGISTER_COMPONENT(DebugPopupMainTab);
REGISTER_COMPONENT(DebugPopupBattleTab);
REGISTER_COMPONENT(DebugPopupAdventureTab);
REGISTER_COMPONENT(DebugPopupTutorialTab);
REGISTER_COMPONENT(DebugAddBattleCard);
REGISTER_COMPONENT(DebugEditLibraryScreen);

// One feature's row, whose header shows or hides the description on a click.
class ShowFeaturesDebugItem : public BaseComponent {
public:
    std::string HeaderText;
    std::string ContentText;

private:
    void Bind(Binder& bind) override {
        bind("header/label", header);
        bind("description", content);
        bind.OnClick("header", &ShowFeaturesDebugItem::ShowContent);
    }

    // The creator fills the two strings after Instantiate returns, so the labels are set here and
    // not in Bind. Later changes to the strings do not reach the labels.
    void Start() override {
        SetText(header, HeaderText);
        SetText(content, ContentText);
    }

    void ShowContent() { SetActive(content, !content->GetNode().ActiveSelf()); }

    Ref<Label> header;
    Ref<Label> content;
};

REGISTER_COMPONENT(ShowFeaturesDebugItem);

class ShowFeaturesPopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("features/content", scrollContent);
        bind.Attribute("itemTemplate", itemTemplate);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        // Clears the container first, so a repeated init does not list the features twice.
        scrollContent->DestroyChildren();
        for (const auto& [name, feature] : FeatureManager::Instance().Features()) {
            auto& item = itemTemplate.Instantiate<ShowFeaturesDebugItem>(scrollContent.Get());
            item.HeaderText = name;
            item.ContentText = feature.GetFeatureDebugDescription();
        }
    }

    Ref<Node> scrollContent;
    Template itemTemplate;
};

REGISTER_COMPONENT(ShowFeaturesPopup);

}  // namespace Halvery::Vantrel::Screens

namespace Halvery::Zelvora {
namespace {

/// False, with an error, when the template lacks a label or a button. A toggle looks for its button first.
bool SetUpEntry(const SingleClickAction& entry, Node& node, std::string_view kind, bool buttonFirst = false) {
    node.SetName(entry.Text);
    auto* label = node.GetComponentInChildren<Label>();
    auto* button = node.GetComponentInChildren<Button>();
    const auto complainOfButton = [&] {
        if (!button) Log::Error("{} - Bad option template! No Button!", kind);
    };
    // The flag changes just the order of the two log lines; when both parts are missing, both are
    // reported.
    if (buttonFirst) complainOfButton();
    if (!label) Log::Error("{} - Bad option template! No Text!", kind);
    if (!buttonFirst) complainOfButton();
    // A missing part does not hold up the other: a node without a button still gets its text, and
    // the result tells the caller that the pair is incomplete.
    if (label) label->SetText(entry.Text);
    // Titles and separators carry an empty action, so nothing is subscribed for them.
    if (button && entry.Action) button->OnClick.Subscribe(button, entry.Action);
    return label && button;
}

}  // namespace

void SingleClickAction::SetSceneObject(Node& entryObject) const {
    SetUpEntry(*this, entryObject, "SingleClickAction");
}

void SingleClickToggle::SetSceneObject(Node& entryObject) const {
    // Success means that both a label and a button exist, which is why the lookups below are used
    // without a check. It also subscribes the entry's action ahead of the text refresh, so with
    // listeners run in that order the label shows the state after the action.
    if (!SetUpEntry(*this, entryObject, "SingleClickToggle", true)) return;
    auto* label = entryObject.GetComponentInChildren<Label>();
    // The handler keeps its own copy of GetText, so it does not depend on this entry staying
    // alive.
    entryObject.GetComponentInChildren<Button>()->OnClick.Subscribe(
        label, [label, getText = GetText] { label->SetText(getText()); });
}

}  // namespace Halvery::Zelvora
