/*
 * Lets the player pick which saved deck a game mode attacks or defends with, and holds the help
 * popup that goes with it. The popup builds one row per possible deck slot and gives each the same
 * configuration and a shared callback. A click in a row writes the deck index to the current
 * player under the configured save key, then calls back, and the popup has all rows read the
 * player again. The player's saved index is thus the one source of truth; rows keep no selected
 * flag of their own.
 */
#include "app/analytics/analytics_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "cards/screens/deck_popup_parameters.hpp"
#include "cards/views/editable_deck_name.hpp"
#include "framework/popups/base_popup.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

// Active rows can be chosen. The other two are dimmed and differ in the explanation a tap gives:
// Locked means that deck slots are not unlocked yet, Inactive that they are but this deck is not
// in use.
enum class DeckSelectRowStatus { Active, Locked, Inactive };

struct ModeTexts {
    const char* Title;
    const char* Footer;
    const char* GameFeature;
};

// Every mode without a case of its own gets the event texts and reports itself as "events".
ModeTexts TextsOf(DeckSelectGameMode mode) {
    switch (mode) {
        case DeckSelectGameMode::Arena: return {"UI_ArenaDeck", "UI_Defense_Deck_Description", "arena"};
        case DeckSelectGameMode::Adventure: return {"UI_AdventureDeck", "UI_SelectAdventureDeck", "adventure"};
        case DeckSelectGameMode::Heroic: return {"UI_HeroicDeck", "UI_SelectHeroicDeck", "heroic"};
        default: return {"UI_EventDeck", "UI_SelectEventDeck", "events"};
    }
}

}  // namespace

/// One deck slot, with a button for each side that the mode lets it be chosen for.
class DeckSelectionRow : public BaseComponent {
public:
    static constexpr char DeckSizeEmptyString[] = " -";

    // Fills the row for one slot. The fields are stored first because Refresh, called at the end,
    // compares against deckIndex and config. The callback must hold a function, since the click
    // handlers call it without a test.
    void SetDeck(int index, Action onChanged, DeckSelectConfig configuration, DeckSelectRowStatus rowStatus) {
        deckIndex = index;
        changed = std::move(onChanged);
        config = std::move(configuration);
        status = rowStatus;

        const Player& player = CurrentPlayer();
        const bool active = status == DeckSelectRowStatus::Active;
        // A side's button needs both a usable deck and a mode that lets this side be chosen.
        SetActive(selectAttackDeckButton, active && config.AttackDeckSelectEnabled);
        SetActive(selectDefenseDeckButton, active && config.DefenseDeckSelectEnabled);
        dimmedOverlay->SetActive(!active);
        lockObject->SetActive(status == DeckSelectRowStatus::Locked);
        SetText(deckSize, active ? std::to_string(player.GetSavedDeckSize(index)) : DeckSizeEmptyString);

        // Exactly one of the two name views is visible: the editable name once slots are unlocked,
        // otherwise the default name as plain text.
        SetActive(editableDeckName, player.DeckSlotsUnlocked);
        SetActive(deckNameText, !player.DeckSlotsUnlocked);
        editableDeckName->Setup(player.GetDeckNameForIndex(index), index);
        SetText(deckNameText, Player::GetDefaultDeckName(index));
        Refresh();
    }

    // Rereads the player's choice and marks the row accordingly. If this is deck 2 and the saved
    // attack index is 2 while the defense index is 0, the attack check appears, the attack button
    // stops reacting and the defense button stays usable. A side that is not enabled never counts
    // as selected, whatever index is saved for it.
    void Refresh() {
        const bool attacks =
            config.AttackDeckSelectEnabled && CurrentPlayer().GetDeckIndex(config.AttackDeckSaveKey) == deckIndex;
        const bool defends =
            config.DefenseDeckSelectEnabled && CurrentPlayer().GetDeckIndex(config.DefenseDeckSaveKey) == deckIndex;
        attackDeckSelected->SetActive(attacks);
        defenseDeckSelected->SetActive(defends);
        selectAttackDeckButton->SetInteractable(!attacks);
        selectDefenseDeckButton->SetInteractable(!defends);
        // The name color follows the attack choice alone; being the defense deck does not change
        // it.
        const Color color = attacks ? selectedDeckNameTextColor : defaultDeckNameTextColor;
        SetColor(deckNameText, color);
        editableDeckName->UpdateDeckNameTextColor(color);
    }

private:
    void Bind(Binder& bind) override {
        bind("plainName", deckNameText);
        bind("deckName", editableDeckName);
        bind("deckSize", deckSize);
        bind("attack", selectAttackDeckButton);
        bind("attack/check", attackDeckSelected);
        bind("defense", selectDefenseDeckButton);
        bind("defense/check", defenseDeckSelected);
        bind("dimmed", dimmedOverlay);
        bind("lock", lockObject);
        bind.Attribute("selectedDeckNameTextColor", selectedDeckNameTextColor);
        bind.Attribute("defaultDeckNameTextColor", defaultDeckNameTextColor);
        bind.OnClick("attack", &DeckSelectionRow::SetAttackDeck);
        bind.OnClick("defense", &DeckSelectionRow::SetDefenseDeck);
        bind.OnClick("dimmed", &DeckSelectionRow::ExplainWhyUnavailable);
    }

    void SetAttackDeck() {
        // Without a save key there is nowhere to store the choice, so the click has no effect and
        // the popup is not told.
        if (config.AttackDeckSaveKey.empty()) return;
        CurrentPlayer().UpdateSavedDeckIndex(config.AttackDeckSaveKey, deckIndex);
        changed();
    }

    void SetDefenseDeck() {
        if (config.DefenseDeckSaveKey.empty()) return;
        CurrentPlayer().UpdateSavedDeckIndex(config.DefenseDeckSaveKey, deckIndex);
        // The defense choice is also sent off at once, after the index has been updated so that
        // the new value is the one in place.
        PlayerDataManager::Instance().SavePVPStatsToServer();
        changed();
    }

    void ExplainWhyUnavailable() {
        // The overlay that leads here is shown on rows that are not active, so whatever is not
        // Locked at this point is Inactive.
        if (status == DeckSelectRowStatus::Locked) return ShowDeckSlotsLockedPopup();
        ShowSmallPopup(Localized("UI_DeckScreen_DeckSlotInactive"));
    }

    Ref<Label> deckNameText, deckSize;
    Ref<EditableDeckName> editableDeckName;
    Ref<Button> selectAttackDeckButton, selectDefenseDeckButton;
    Ref<Node> attackDeckSelected, defenseDeckSelected, dimmedOverlay, lockObject;
    Color selectedDeckNameTextColor = Color::White, defaultDeckNameTextColor = Color::Black;
    DeckSelectConfig config;
    DeckSelectRowStatus status = DeckSelectRowStatus::Active;
    Action changed;
    int deckIndex = 0;
};

/// Chooses which saved deck a game mode uses. Whoever opens it saves afterwards.
class DeckSelectionPopup : public BasePopup {
public:
    void Close() override {
        BasePopup::Close();
        Report("Close");
    }

private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("rows", scrollViewContent);
        bind("attackIcon", attackIconObject);
        bind("defenseIcon", defenseIconObject);
        bind("footerImage", footerImage);
        bind("footer", footerText);
        bind.Attribute("rowTemplate", deckSelectionRowTemplate);
        bind.OnClick("help", &DeckSelectionPopup::ShowHelp);
    }

    // The title depends on the game mode and is set in SetTitleAndFooter.
    bool HasStaticTitle() const override { return false; }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        // The configuration has to be in place before the icons, the texts, the rows and the
        // "View" report below, which all read it.
        if (const auto parameters = GetParameters<DeckSelectPopupParameters>()) config = parameters->DeckSelectConfig;
        attackIconObject->SetActive(config.AttackDeckSelectEnabled);
        defenseIconObject->SetActive(config.DefenseDeckSelectEnabled);
        SetTitleAndFooter();
        for (int index = 0; index < Player::DeckSettings().MaximumNumberOfDecks; ++index) {
            auto& row = deckSelectionRowTemplate.Instantiate<DeckSelectionRow>(scrollViewContent.Get());
            row.SetDeck(index, WhileAlive([this] { NotifyRowsOfDeckChange(); }), config, GetRowStatus(index));
            rows.emplace_back(row);
        }
        Report("View");
    }

    // Deck 0 can be chosen even while slots are locked. For the others, being in use is tested
    // before the unlock, so a deck in use stays active either way.
    static DeckSelectRowStatus GetRowStatus(int index) {
        if (index == 0 || CurrentPlayer().IsDeckInUse(index)) return DeckSelectRowStatus::Active;
        return CurrentPlayer().DeckSlotsUnlocked ? DeckSelectRowStatus::Inactive : DeckSelectRowStatus::Locked;
    }

    void SetTitleAndFooter() {
        const bool unlocked = CurrentPlayer().DeckSlotsUnlocked;
        const int unlockLevel = GameSettings().DeckSlotsUnlockLevel;
        SetTextForID(titleText, TextsOf(config.GameMode).Title);
        // While slots are locked, the unlock notice with its level replaces the mode's own footer.
        // The level is passed in both cases.
        SetTextForID(footerText, unlocked ? TextsOf(config.GameMode).Footer : "UI_DeckScreen_DeckSlotsLocked",
                     {{"level", std::to_string(unlockLevel)}});
        footerImage->SetActive(unlocked && config.GameMode == DeckSelectGameMode::Arena);
    }

    void NotifyRowsOfDeckChange() {
        // All rows are refreshed, not just the clicked one, because the previously chosen row has
        // to lose its mark and get its button back.
        for (const auto& row : rows) row->Refresh();
        Report("Select");
    }

    void ShowHelp() {
        DeckSelectHelpPopupParameters help;
        help.Title = Localized("UI_DeckSelect_Help_Title");
        help.IsArenaMode = config.GameMode == DeckSelectGameMode::Arena;
        UI().ActivateGUI(DeckSelectHelpPopupParameters::GUIName, help);
    }

    // Sends one analytics event for "View", "Select" or "Close", with the index and power name of
    // each enabled side. In the keys, "active" stands for the attack deck and "inactive" for the
    // defense deck; this has nothing to do with the row status. A disabled side adds no keys.
    void Report(const char* action) const {
        JsonObject parameters{{"action", action}, {"gameFeature", TextsOf(config.GameMode).GameFeature}};
        const auto describe = [&](const std::string& key, const char* idName, const char* powerName) {
            const int index = CurrentPlayer().GetDeckIndex(key);
            parameters[idName] = index;
            parameters[powerName] = CurrentPlayer().PVPPowerNameForDeck(index);
        };
        if (config.AttackDeckSelectEnabled) describe(config.AttackDeckSaveKey, "activeDeckID", "activeThaumerPower");
        if (config.DefenseDeckSelectEnabled)
            describe(config.DefenseDeckSaveKey, "inactiveDeckID", "inactiveThaumerPower");
        Analytics().SendCustomEvent("DeckSelector", parameters);
    }

    Template deckSelectionRowTemplate;
    Ref<Node> scrollViewContent, attackIconObject, defenseIconObject, footerImage;
    Ref<Label> footerText;
    std::vector<Ref<DeckSelectionRow>> rows;
    DeckSelectConfig config;
};

class DeckSelectHelpPopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("arenaHelp", arenaContainer);
        bind("otherHelp", otherModesContainer);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        const auto parameters = GetParameters<DeckSelectHelpPopupParameters>();
        // Without parameters the mode is unknown, so both containers keep the state they have in
        // the layout.
        if (!parameters) return Log::Warning("DeckSelectHelpPopup - bad Screen Parameters, null or wrong type!");
        arenaContainer->SetActive(parameters->IsArenaMode);
        otherModesContainer->SetActive(!parameters->IsArenaMode);
    }

    Ref<Node> arenaContainer, otherModesContainer;
};

REGISTER_COMPONENT(DeckSelectionRow);
REGISTER_COMPONENT(DeckSelectionPopup);
REGISTER_COMPONENT(DeckSelectHelpPopup);

}  // namespace Halvery::Vantrel
