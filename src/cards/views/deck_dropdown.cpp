/*
 * Builds one row for each used deck slot and a header for the selected deck, and redraws both from
 * the player's data and the deck being edited. No selection is stored here: rows compare their
 * slot with CurrentDeckSaveIndex, so Refresh must follow whatever changes that index, a deck name
 * or the deck's size. Choosing a row passes its slot to the handler from SetDeckChangedHandler,
 * while adding a deck switches the player directly.
 */
#include "cards/views/deck_dropdown.hpp"

#include "app/data/settings_data.hpp"
#include "cards/decks/edit_deck_manager.hpp"
#include "cards/views/editable_deck_name.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

// One row of the list. It is tied to a save slot, not to its position among the rows.
class DeckDropdownOption : public BaseComponent {
public:
    void SetDeckOption(std::string name, std::function<void(int)> onDeckChanged, Action onNameChanged, int index) {
        // Callback and slot are set before Refresh, which relies on the slot to tell whether this
        // row is the selected one.
        deckChanged = std::move(onDeckChanged);
        slot = index;
        editableDeckName->Setup(std::move(name), index, std::move(onNameChanged));
        Refresh();
    }

    bool IsSelected() const { return slot == CurrentPlayer().CurrentDeckSaveIndex; }

    void Refresh() {
        const bool selected = IsSelected();
        rowBackgroundImage->SetSprite(selected ? highlightedBackgroundImage : defaultBackgroundImage);
        editableDeckName->UpdateDeckNameTextColor(selected ? selectedDeckNameTextColor : defaultDeckNameTextColor);
        checkmark->SetActive(selected);
        // The selected row counts the working copy, so unsaved edits show: with 20 cards saved and
        // one added since, it reads 21. Other rows show their saved size.
        SetText(deckSizeText, selected ? std::ssize(EditDeckManager::Instance().EditingDeck())
                                       : CurrentPlayer().GetSavedDeckSize(slot));
    }

private:
    void Bind(Binder& bind) override {
        bind.Self(rowBackgroundImage);
        bind("deckName", editableDeckName);
        bind("deckSize", deckSizeText);
        bind("choose/check", checkmark);
        bind.Attribute("selectedDeckNameTextColor", selectedDeckNameTextColor);
        bind.Attribute("defaultDeckNameTextColor", defaultDeckNameTextColor);
        bind.Attribute("highlightedBackgroundImage", highlightedBackgroundImage);
        bind.Attribute("defaultBackgroundImage", defaultBackgroundImage);
        bind.OnClick("choose", [this] {
            // Pressing the row that is already selected does nothing, so the handler is not asked
            // to switch to the current deck.
            if (!IsSelected()) deckChanged(slot);
        });
    }

    Ref<EditableDeckName> editableDeckName;
    Ref<Image> rowBackgroundImage;
    Ref<Label> deckSizeText;
    Ref<Node> checkmark;
    Color selectedDeckNameTextColor = Color::White, defaultDeckNameTextColor = Color::Black;
    Sprite highlightedBackgroundImage, defaultBackgroundImage;
    std::function<void(int)> deckChanged;
    int slot = 0;
};

REGISTER_COMPONENT(DeckDropdownOption);
REGISTER_COMPONENT(DeckDropdown);

void DeckDropdown::Bind(Binder& bind) {
    bind("slotList", dropdownList);
    bind("Blocker", blocker);
    bind("options", optionContentContainer);
    bind("addDeck", addNewDeckButton);
    bind("arrow", arrow);
    bind("selectedName", selectedDeckName);
    bind("selectedSize", selectedDeckSize);
    bind.Attribute("optionTemplate", optionTemplate);
    bind.Attribute("deckSizeTextDefaultColor", deckSizeTextDefaultColor);
    bind.Attribute("deckSizeTextInvalidColor", deckSizeTextInvalidColor);
    bind.OnClick("chooser", &DeckDropdown::OnDeckDropdownButtonPressed);
    bind.OnClick("addDeck", &DeckDropdown::OnAddDeckPressed);
    bind.OnClick("Blocker", &DeckDropdown::Hide);
}

void DeckDropdown::Start() {
    const auto& used = CurrentPlayer().UsedDecks;
    for (int slot = 0; slot < std::ssize(used); ++slot) {
        if (used[slot]) AddOption(slot);
    }
    // The add button stays while some slot is unused: with used slots true, false, true there are
    // 2 rows for 3 slots, so it is shown.
    addNewDeckButton->SetActive(options.size() < used.size());
    Hide();
    Refresh();
}

void DeckDropdown::AddOption(int slot) {
    auto& option = optionTemplate.Instantiate<DeckDropdownOption>(optionContentContainer.Get());
    // Placed by slot, so adding slot 1 between rows 0 and 2 lands in the middle. The options
    // vector keeps the order of creation instead, so do not index it by slot.
    option.GetNode().SetSiblingIndex(slot);
    // Inserting a row can shift the button, so it is moved back to the end each time.
    addNewDeckButton->SetAsLastSibling();
    const auto onChosen = [this](int index) {
        // Runs before the handler and so draws the selection as it was; a handler that switches
        // decks needs a Refresh afterwards.
        Refresh();
        if (deckChanged) deckChanged(index);
    };
    option.SetDeckOption(CurrentPlayer().GetDeckNameForIndex(slot), WhileAlive(onChosen),
                         WhileAlive([this] { SaveAndRefresh(); }), slot);
    options.emplace_back(option);
}

void DeckDropdown::Refresh() {
    const Player& player = CurrentPlayer();
    const auto size = std::ssize(EditDeckManager::Instance().EditingDeck());
    selectedDeckName->SetPlainText(player.GetDeckNameForIndex(player.CurrentDeckSaveIndex));
    SetText(selectedDeckSize, size);
    SetColor(selectedDeckSize,
             size < Player::DeckSettings().MinimumDeckSize ? deckSizeTextInvalidColor : deckSizeTextDefaultColor);
    for (const auto& option : options) option->Refresh();
}

void DeckDropdown::SetOpen(bool open) {
    dropdownList->SetActive(open);
    blocker->SetActive(open);
    // The arrow is flipped about its x axis, upright when open and turned by 180 degrees when
    // closed.
    arrow->SetLocalEulerAngles({open ? 0 : 180, 0, 0});
}

void DeckDropdown::OnDeckDropdownButtonPressed() {
    if (CurrentPlayer().DeckSlotsUnlocked || tutorialMode) {
        ToggleList();
    } else {
        ShowDeckSlotsLockedPopup();
    }
}

// Takes the first unused slot, so used slots true, false, true give slot 1. Nothing happens when
// the row count has reached the maximum or no slot is free.
void DeckDropdown::OnAddDeckPressed() {
    Player& player = CurrentPlayer();
    const int mostDecks = Player::DeckSettings().MaximumNumberOfDecks;
    const auto unused = std::ranges::find(player.UsedDecks, false);
    if (std::ssize(options) >= mostDecks || unused == player.UsedDecks.end()) return;

    // The working copy is not reloaded: its unsaved changes now belong to the new slot.
    const int slot = static_cast<int>(unused - player.UsedDecks.begin());
    // Switching comes before AddOption, because the new row refreshes itself while being set up
    // and must already find its slot selected.
    player.SwitchToDeck(slot);
    AddOption(slot);
    addNewDeckButton->SetActive(std::ssize(options) < mostDecks);
    // Needed for the header and for the row selected before, which still carries its checkmark.
    Refresh();
}

// Runs after a row's name was edited: the save keeps the new name, and the refresh brings it into
// the header.
void DeckDropdown::SaveAndRefresh() {
    PlayerDataManager::Instance().SaveGame();
    Refresh();
}

}  // namespace Halvery::Vantrel
