/*
 * Shows the attack and defense decks saved for one game mode and lets the player choose others.
 * Start works out the configuration once, and each refresh looks up the player's current deck
 * indexes by its save keys. A click hands the configuration to the popup, whose completion
 * callback refreshes the panel and saves the game.
 */
#include "cards/views/deck_panel.hpp"

#include "cards/screens/deck_popup_parameters.hpp"
#include "events/portal_manager.hpp"
#include "framework/screens/ui_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(DeckPanel);

// Both sides use the same layout under their own id, so attackDeck finds its name at
// attackDeck/deckName.
void DeckPanel::Side::Bind(Binder& bind, const std::string& id) {
    bind(id, Container);
    bind(id + "/deckName", NameText);
    bind(id + "/deckSize", SizeText);
}

void DeckPanel::Side::Show(bool enabled, const std::string& saveKey) const {
    Container->SetActive(enabled);
    if (!enabled) return;
    Player& player = CurrentPlayer();
    const int index = player.GetDeckIndex(saveKey);
    NameText->SetPlainText(player.GetDeckNameForIndex(index));
    SetText(SizeText, player.GetSavedDeckSize(index));
}

void DeckPanel::Bind(Binder& bind) {
    bind.Attribute("gameMode", gameMode);
    attack.Bind(bind, "attackDeck");
    defense.Bind(bind, "defenseDeck");
    bind.OnClick("chooseDeck", &DeckPanel::OnDeckPanelClicked);
}

void DeckPanel::Start() {
    const auto portal = gameMode == DeckSelectGameMode::Events ? PortalManager::Instance().SelectedPortal : nullptr;
    config = StaticUtility::GetDeckSelectConfiguration(gameMode, portal ? portal->SaveName : "");
    RefreshDecks();
}

void DeckPanel::RefreshDecks() {
    // Until Start has set the configuration there is nothing to show, so an early call does
    // nothing.
    if (!config) return;
    attack.Show(config->AttackDeckSelectEnabled, config->AttackDeckSaveKey);
    defense.Show(config->DefenseDeckSelectEnabled, config->DefenseDeckSaveKey);
}

void DeckPanel::OnDeckPanelClicked() {
    DeckSelectPopupParameters parameters;
    parameters.DeckSelectConfig = config.value();
    // The popup may outlast the panel, so the reference is checked before the refresh. The save
    // happens either way.
    parameters.Completed = [panel = Ref<DeckPanel>(this)] {
        if (panel) panel->RefreshDecks();
        PlayerDataManager::Instance().SaveGame();
    };
    UI().ActivateGUI(DeckSelectPopupParameters::GUIName, parameters);
}

}  // namespace Halvery::Vantrel
