/*
 * Lets the player rename one deck, by typing in the field or, on WebGL, through a popup. Setup
 * must come first, as it supplies the deck's index and the name to fall back on. Text from both
 * ways ends in Commit, which drops blank input and passes the rest to UpdateDeckName. That changes
 * the player's deck and then tells the owner.
 */
#include "cards/views/editable_deck_name.hpp"

#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "engine/platform/device.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/ui_manager.hpp"
#include "player/model/player.hpp"
#include "player/model/player_name_helper.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(EditableDeckName);

void EditableDeckName::Bind(Binder& bind) {
    bind("nameField", deckNameTextField);
    bind("number", deckNumberText);
    bind("webBlocker", webGLBlockerButton);
    bind.OnClick("webBlocker", &EditableDeckName::ShowTextEntryPopup);
}

void EditableDeckName::Awake() {
    deckNameTextField->OnEndEdit.Subscribe(this, [this](const std::string& text) {
        // A canceled edit also ends here and must not rename the deck.
        if (!deckNameTextField->WasCanceled()) Commit(text);
    });
}

void EditableDeckName::Setup(std::string name, int index, Action onNameChanged) {
    deckName = std::move(name);
    deckIndex = index;
    nameChanged = std::move(onNameChanged);
    deckNameTextField->SetCharacterLimit(DeckNameCharacterLimit);
    deckNameTextField->SetText(deckName);
    // Indexes count from 0 but players see numbers from 1, so index 0 is shown as deck 1.
    SetTextForID(deckNumberText, "UI_DeckNumber", {{"deckNumber", std::to_string(index + 1)}});
    SetActive(webGLBlockerButton, Device().Platform == RuntimePlatform::WebGLPlayer);
}

void EditableDeckName::Commit(const std::string& text) {
    // Blank text, such as three spaces, brings back the last accepted name and leaves the player's
    // deck as it was.
    if (Trim(text).empty()) {
        deckNameTextField->SetText(deckName);
    } else {
        UpdateDeckName(text);
    }
}

void EditableDeckName::UpdateDeckName(const std::string& name) {
    deckName = PlayerNameHelper::ReplaceProfanity(name);
    // The replacement may differ from what was typed, so the field is set again to show what is
    // stored.
    deckNameTextField->SetText(deckName);
    CurrentPlayer().UpdateSavedDeckName(deckName, deckIndex);
    // Comes last so that the owner finds the deck already renamed.
    if (nameChanged) nameChanged();
}

void EditableDeckName::UpdateDeckNameTextColor(Color color) {
    deckNameTextField->TextLabel().SetColor(color);
    deckNumberText->SetColor(color);
}

void EditableDeckName::ShowTextEntryPopup() {
    TextEntryPopupParameters entry;
    entry.Title = Localized("UI_TextEntryPopup_Deck_Name") + ":";
    entry.InitialString = deckName;
    entry.CharacterLimit = DeckNameCharacterLimit;
    entry.ShowClearButton = entry.HideOkButton = entry.UsesCustomOverlayColor = true;
    // Typing only previews the text in the field. deckName and the player's deck stay as they are
    // until the submit.
    entry.OnTextInputChanged = WhileAlive([this](const std::string& text) { deckNameTextField->SetText(text); });
    entry.OnSubmit = WhileAlive([this](const std::string& text) { Commit(text); });
    UI().ActivateGUI("TextEntryPopup", entry);
}

void ShowDeckSlotsLockedPopup() {
    const int level = GameSettings().DeckSlotsUnlockLevel;
    ShowSmallPopup(Localized("UI_DeckScreen_DeckSlotsLocked", {{"level", std::to_string(level)}}));
}

}  // namespace Halvery::Vantrel
