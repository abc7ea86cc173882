#pragma once

#include "framework/base_component.hpp"

namespace Halvery::Vantrel {

class DeckDropdownOption;

/// The editor's deck chooser: lists the used slots under editable names, and adds new ones.
class DeckDropdown : public BaseComponent {
public:
    /// The handler decides whether the switch happens.
    void SetDeckChangedHandler(std::function<void(int)> handler) { deckChanged = std::move(handler); }
    /// While a tutorial runs, the list opens even though the slots are locked.
    void SetTutorialMode(bool value) { tutorialMode = value; }

    void Refresh();
    void ToggleList() { dropdownList->ActiveSelf() ? Hide() : Show(); }
    void Show() { SetOpen(true); }
    void Hide() { SetOpen(false); }

private:
    void Bind(Binder& bind) override;
    void Start() override;
    void SetOpen(bool open);
    void AddOption(int slot);
    void OnDeckDropdownButtonPressed();
    void OnAddDeckPressed();
    void SaveAndRefresh();

    Template optionTemplate;
    Ref<Node> dropdownList, blocker, optionContentContainer, addNewDeckButton, arrow;
    Ref<Label> selectedDeckName, selectedDeckSize;
    Color deckSizeTextDefaultColor, deckSizeTextInvalidColor;
    std::vector<Ref<DeckDropdownOption>> options;
    std::function<void(int)> deckChanged;
    bool tutorialMode = false;
};

}  // namespace Halvery::Vantrel
