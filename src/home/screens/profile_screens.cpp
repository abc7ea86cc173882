/*
 * Shows the player's profile, with name, level, wins and discoveries, and lets the player change
 * portrait, type and name. The profile screen opens the portrait and type screens with a callback,
 * through which it redraws the changed part when they close. Portrait choices go straight to the
 * current player and are saved as the picker exits, while a new name passes a local check and then
 * a uniqueness check. A short tutorial can take over the profile screen; while it runs, the avatar
 * and type buttons advance it instead of opening their screens.
 */
#include <algorithm>

#include "app/analytics/analytics_manager.hpp"
#include "app/audio/sound_id.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/model/card_info.hpp"
#include "engine/core/text.hpp"
#include "engine/ui/input_field.hpp"
#include "framework/lists/data_list.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "home/achievements/achievement_manager.hpp"
#include "home/profile/avatar_slot.hpp"
#include "home/profile/portrait_avatar_view.hpp"
#include "home/profile/thaumer_type_icon.hpp"
#include "home/screens/main_menu_screen.hpp"
#include "home/screens/thaumer_type_screen_parameters.hpp"
#include "home/tutorial/tutorial_highlight_element.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"
#include "home/views/home_widgets.hpp"
#include "player/model/player.hpp"
#include "player/model/player_name_helper.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

// Lets the opener redraw its avatar when the picker closes, without the picker knowing who opened
// it.
struct PortraitSelectionScreenParameters : ScreenParameters {
    Action AboutToBeClosedCallback;
};

// Gives the total for the card discovery line. Cards that use hero art, or whose art override is
// not blank, are left out: of 10 cards, 2 with hero art and 1 other with an override leave 7. An
// override made of spaces counts as none.
std::size_t CountCollectibleCards() {
    return std::ranges::count_if(GameDataManager::Instance().AlchemyCardData(), [](const auto& entry) {
        return !entry.second.UseHeroCardArt && Trim(entry.second.OverrideCardArtState).empty();
    });
}

}  // namespace

class AvatarSlotDataListView : public PortraitAvatarView, public IDataUIElement<Achievement> {
public:
    void Populate(const Achievement& data) override {
        GetNode().SetName(data.Key());
        PopulateWithAchievement(data);
    }

    void AssignOnClickBehavior(Action action) { avatarButton->OnClick.Subscribe(this, std::move(action)); }

private:
    void Bind(Binder& bind) override {
        PortraitAvatarView::Bind(bind);
        bind.Self(avatarButton);
    }

    Ref<Button> avatarButton;
};

// Gives the list a plain name for registration: the comma between the template arguments would
// split them into two macro arguments.
class AvatarSlotList : public DataList<AvatarSlotDataListView, Achievement> {};

/// Every portrait is an achievement: a locked one can be looked at, but not chosen.
class PortraitSelectionScreen : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("portraitTitle", currentAvatarTitle);
        bind("description", currentAvatarDescription);
        bind("current", currentPortraitAvatarView);
        bind("portraits", avatarSlotsDataList);
        bind.OnClick("close", &PortraitSelectionScreen::OnBackButtonPressed);
    }

    // The list must be populated before the loop, which attaches a click handler to each tile it
    // finds there.
    void OnTamberUIInit() override {
        avatarSlotsDataList->Populate(
            AchievementManager::Instance().GetObtainableAchievements(AchievementSortType::Earned));
        for (const auto& tile : avatarSlotsDataList->Elements())
            tile->AssignOnClickBehavior(WhileAlive([this, tile] { SelectPortrait(*tile); }));
        // Starts from the stored key by the same path as a click, so the large portrait, title and
        // requirement are filled in.
        UpdateCurrentSelection(Achievement(CurrentPlayer().SelectedPortrait));
    }

    void OnBackButtonPressed() override { Deactivate(FlowModeExit::RESTORE_LAST); }

    // The profile learns of a new portrait here, once, rather than at each click.
    void OnAboutToBeClosed() override {
        const auto parameters = GetParameters<PortraitSelectionScreenParameters>();
        if (parameters && parameters->AboutToBeClosedCallback) parameters->AboutToBeClosedCallback();
    }

    // Until this point a chosen portrait has changed just the player in memory.
    void OnExit() override { PlayerDataManager::Instance().SaveGame(); }

    void SelectPortrait(const PortraitAvatarView& clickedPortrait) {
        PlaySound(clickedPortrait.IsLocked() ? SoundId::Error : SoundId::ButtonClick);
        // Shown must hold an achievement, since value throws on an empty optional; the tiles get
        // theirs when the list is populated.
        UpdateCurrentSelection(clickedPortrait.Shown().value());
        // Comes after the update and covers the whole list, because the tile chosen before may
        // need a new look as well as the clicked one.
        for (const auto& tile : avatarSlotsDataList->Elements()) tile->Refresh();
    }

    // Previews any portrait but stores just an earned one. Clicking a locked portrait shows its
    // title and requirement, while SelectedPortrait keeps its earlier value.
    void UpdateCurrentSelection(const Achievement& portrait) {
        if (Player& player = CurrentPlayer(); player.HasEarnAchievement(portrait.Key()))
            player.SelectedPortrait = portrait.Key();
        currentPortraitAvatarView->PopulateWithAchievement(portrait);
        SetText(currentAvatarTitle, portrait.Title());
        SetText(currentAvatarDescription, portrait.RequirementString());
    }

    Ref<Label> currentAvatarTitle, currentAvatarDescription;
    Ref<PortraitAvatarView> currentPortraitAvatarView;
    Ref<AvatarSlotList> avatarSlotsDataList;
};

class ProfileScreen : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("avatar", playerAvatarSlot);
        bind("type", playerThaumerTypeIcon);
        bind("name", playerName);
        bind("nameError", playerNameErrorText);
        bind("playerId", playerID);
        bind("level", playerLevelText);
        bind("experience", levelBar);
        bind("wins/text", playerWins);
        bind("arenaWins/text", playerArenaWins);
        bind("cards/text", playerCardsDiscovered);
        bind("combos/text", playerCombosDiscovered);
        bind("changeAvatar", avatarSlotHighlight);
        bind("changeType", editIconHighlight);
        bind.OnClick("close", &ProfileScreen::OnBackButtonPressed);
        bind.OnClick("changeAvatar", &ProfileScreen::OpenPortraitSelectionScreen);
        bind.OnClick("changeType", &ProfileScreen::OpenThaumerTypeSelectionScreen);
        bind.OnClick("editName", &ProfileScreen::ShowTextEntryPopup);
    }

    // The name field drives the name change: starting an edit clears the cancel flag, typing
    // checks the text, and ending the edit saves or restores it.
    void OnAwake() override {
        playerName->OnBeginEdit.Subscribe(this, &ProfileScreen::OnSelectName);
        playerName->OnValueChanged.Subscribe(this, &ProfileScreen::OnTextValueChanged);
        // Cancelling merely leaves a note for SavePlayerName, so it has to be raised before the
        // end of the edit to have an effect.
        playerName->OnCancel.Subscribe(this, [this] { nameChangeCanceled = true; });
        playerName->OnEndEdit.Subscribe(this, &ProfileScreen::OnTextEndEdit);
    }

    void OnTamberUIInit() override {
        const Player& player = CurrentPlayer();
        UpdatePlayerThaumerTypeIcon();
        UpdatePlayerAvatar();
        playerName->SetCharacterLimit(PlayerNameHelper::PlayerNameCharacterUpperLimit());
        // Puts in the stored name and hides any error left from an earlier edit.
        RestoreName();
        SetTextForID(playerID, "UI_ProfileScreen_ID", {{"id", std::to_string(player.PlayerId)}});
        SetTextForID(playerLevelText, "UI_ProfileScreen_Level", {{"level", std::to_string(player.Level)}});
        levelBar->Populate(player);
        SetTextForID(playerWins, "UI_ProfileScreen_Wins", {{"amount", std::to_string(player.GamesWon)}});
        SetTextForID(playerArenaWins, "UI_ProfileScreen_ArenaWins", {{"amount", std::to_string(player.ArenaGamesWon)}});
        ShowDiscovery(playerCardsDiscovered, "UI_ProfileScreen_CardsDiscovered", player.DiscoveredCards.size(),
                      CountCollectibleCards());
        ShowDiscovery(playerCombosDiscovered, "UI_ProfileScreen_CombosDiscovered", player.TotalLearnedCombos.size(),
                      ComboManager::Instance().TotalComboCount());
        // Arms the tutorial check, which then waits for the enter animation to end.
        tutorialCheckDue = true;
    }

    /// The overlay lifts parts of the screen out of it, which must have come to rest by then.
    void OnEnterAnimationEnded() override {
        // Reading the flag also clears it, so a further animation end does not repeat the check
        // unless the screen has been initialised again.
        if (std::exchange(tutorialCheckDue, false)) CheckNewUserFlow();
    }

    void OnBackButtonPressed() override {
        // The tutorial has to be finished before the screen can be left this way.
        if (tutorialMode) return;
        // Without this, going back during the enter animation could still start the tutorial on a
        // screen that is closing.
        tutorialCheckDue = false;
        // The menu may not be active, in which case there is nothing to refresh.
        if (auto* menu = UI().GetActiveGUIComponent<MainMenuScreen>(MainMenuScreen::GUIName))
            menu->RefreshProfileInfo();
        Deactivate(FlowModeExit::RESTORE_LAST);
    }

    // Shows progress as a count or as a percentage. For 30 of 120, the first passes both numbers,
    // while the second passes a share of 0.25 to the string whose id ends in "Percent".
    static void ShowDiscovery(const Ref<Label>& label, const std::string& stringId, std::size_t amount,
                              std::size_t total) {
        if (!GameSettings().DisplayProgressAsPercent)
            return SetTextForID(label, stringId,
                                {{"amount", std::to_string(amount)}, {"total", std::to_string(total)}});
        // A total of zero gives a share of 0; the floating-point division would otherwise yield a
        // value that is not a number.
        const double share = total > 0 ? static_cast<double>(amount) / static_cast<double>(total) : 0;
        // The share is handed over as a fraction, 0.25 rather than 25, so the localized format has
        // to do the scaling.
        SetTextForID(label, stringId + "Percent",
                     {{"percent", FormatNumber(share, Localized("UI_ProfileScreen_DiscoveredPercentFormat"))}});
    }

    void UpdatePlayerThaumerTypeIcon() { playerThaumerTypeIcon->SetAlchemyType(CurrentPlayer()); }

    void UpdatePlayerAvatar() {
        playerAvatarSlot->PopulateWithAchievement(CurrentPlayer().SelectedPortrait,
                                                  PlayerDataManager::Instance().Player());
    }

    void OpenPortraitSelectionScreen() {
        // A tap on the highlighted button counts as continuing the tutorial, just like the
        // continue callback of the overlay.
        if (tutorialMode) return ProgressNextStep();
        PortraitSelectionScreenParameters parameters;
        parameters.AboutToBeClosedCallback = WhileAlive([this] { UpdatePlayerAvatar(); });
        UI().ActivateGUI("PortraitSelectionScreen", parameters);
    }

    void OpenThaumerTypeSelectionScreen() {
        if (tutorialMode) return ProgressNextStep();
        Analytics().SendCustomEvent("ClickSelectThaumerType");
        ThaumerTypeSelectionScreenParameters parameters;
        parameters.AboutToBeClosedCallback = WhileAlive([this] { UpdatePlayerThaumerTypeIcon(); });
        UI().ActivateGUI("ThaumerTypeSelectionScreen", parameters);
    }

    // Begins a new edit. Were the flag not cleared, one cancelled edit would make SavePlayerName
    // discard the next name too.
    void OnSelectName() {
        nameChangeCanceled = false;
        PlaySound(SoundId::ButtonClick);
    }

    void RestoreName() {
        // Set silently, so that OnTextValueChanged does not run a check on the stored name.
        playerName->SetTextWithoutNotify(CurrentPlayer().PlayerName);
        SetActive(playerNameErrorText, false);
    }

    void OnTextValueChanged() { CheckName(); }
    void OnTextEndEdit() { SavePlayerName(); }

    // Returns true for an acceptable name, and shows or hides the error as it goes. It looks at
    // the text by itself; whether the name is already taken is found out later in SavePlayerName.
    bool CheckName() {
        const auto error =
            PlayerNameHelper::GetLocalizedErrorString(PlayerNameHelper::CheckPlayerName(playerName->Text()));
        SetActive(playerNameErrorText, error.has_value());
        if (error) SetText(playerNameErrorText, *error);
        return !error;
    }

    void SavePlayerName() {
        // A cancelled or blank edit, such as three spaces, brings the stored name back and sends
        // nothing.
        if (nameChangeCanceled || Trim(playerName->Text()).empty()) return RestoreName();
        // A name that fails the check stays in the field beside its error, so the player can
        // correct it.
        if (!CheckName()) return;
        // The answer may come after the profile has closed.
        const auto onAccepted = [] {
            Analytics().SendCustomEvent("UsernameChanged");
            PlayerDataManager::Instance().SaveGame();
            if (auto* menu = UI().GetActiveGUIComponent<MainMenuScreen>(MainMenuScreen::GUIName))
                menu->RefreshProfileInfo();
            // The entry popup does not close on submit, so an accepted name closes it here. The
            // name may also have been typed into the field itself, with no popup open.
            if (UI().IsActive("TextEntryPopup")) UI().DeactivateGUI("TextEntryPopup");
        };
        // The message is shown even if the profile is gone; just the reset of the field depends on
        // the screen.
        const auto onRefused = [restore = WhileAlive([this] { RestoreName(); })](const std::string& error) {
            ShowSmallPopup(error);
            restore();
        };
        PlayerDataManager::Instance().SetPlayerNameAndValidateUniqueness(playerName->Text(), onAccepted, onRefused);
    }

    // The popup is a second way to type into the same field: its text is copied there, and
    // checking and saving take the usual path.
    void ShowTextEntryPopup() {
        OnSelectName();
        TextEntryPopupParameters popup;
        popup.Title = Localized("UI_TextEntryPopup_EnterName") + ":";
        popup.OkButtonString = Localized("FTUE_SelectThaumer_ContinueButton");
        popup.InitialString = playerName->Text();
        popup.CharacterLimit = PlayerNameHelper::PlayerNameCharacterUpperLimit();
        // The name may yet be refused, so the popup stays open for another try until onAccepted
        // closes it.
        popup.CloseOnSubmit = false;
        // Uses the notifying setter, unlike RestoreName, so each change is checked as if typed
        // into the field.
        popup.OnTextInputChanged = WhileAlive([this](const std::string& text) { playerName->SetText(text); });
        popup.OnSubmit = WhileAlive([this](const std::string& text) {
            playerName->SetText(text);
            // The popup covers the reason that is shown under the field.
            if (!IsBlank(text) && !CheckName()) ShowSmallPopup(playerNameErrorText->Text());
            // Repeats the check itself, so a bad name is not sent, and turns a blank one back into
            // the stored name.
            SavePlayerName();
        });
        UI().ActivateGUI("TextEntryPopup", popup);
    }

    // Decides whether the tutorial runs on this visit, and if so shows its first pending step at
    // once.
    void CheckNewUserFlow() {
        tutorialMode = TutorialManager::Instance().CheckTutorial(TutorialManager::FTUEProfile,
                                                                 TutorialManager::FTUEStepsCompleted);
        if (!tutorialMode) return;
        PlaySound(SoundId::PoofAppear);
        ProgressNextStep();
    }

    // Advances by one step per call, with the step kept in the tutorial manager. Step 0 explains
    // the type button and stores 1, step 1 explains the avatar button and stores 2, and step 2
    // hides the overlay and stores completion.
    void ProgressNextStep() {
        auto& tutorials = TutorialManager::Instance();
        const int step = tutorials.ProfileTutorialCurrentStep();
        if (step == 0) {
            Explain("ProfileTutorial_1", *editIconHighlight);
            PlaySound(SoundId::Hey);
        } else if (step == 1) {
            // Puts the type button back in its place before the avatar button is lifted out.
            TutorialScreen::RestoreHighlightedObjects();
            Explain("ProfileTutorial_2", *avatarSlotHighlight);
        } else if (step == 2) {
            PlaySound(SoundId::PoofAppear);
            TutorialScreen::Hide();
            // From here on, the avatar, type and back buttons do their normal work again.
            tutorialMode = false;
            // Returns so that the increment below does not overwrite the completed mark.
            return tutorials.SetProfileTutorialCurrentStep(TutorialManager::FTUEStepsCompleted);
        }
        tutorials.SetProfileTutorialCurrentStep(step + 1);
    }

    // Lifts the subject's node into the overlay and points the arrow as the subject itself
    // prescribes. Continuing leads back to ProgressNextStep.
    void Explain(const char* dialogueId, const TutorialHighlightElement& subject) {
        TutorialScreen::Show(TutorialMessage{.DialogueID = dialogueId,
                                             .HorizontalPosition = HorizontalPosition::Right,
                                             .HighlightObjectsList = {subject.GetNode()},
                                             .ArrowPosition = subject.ArrowPosition(),
                                             .ContinueCallback = WhileAlive([this] { ProgressNextStep(); }),
                                             .CharacterVerticalPosition = CharacterVerticalPosition::Up});
    }

    Ref<AvatarSlot> playerAvatarSlot;
    Ref<ThaumerTypeIcon> playerThaumerTypeIcon;
    Ref<InputField> playerName;
    Ref<ExperienceBar> levelBar;
    Ref<Label> playerID, playerNameErrorText, playerLevelText;
    Ref<Label> playerWins, playerArenaWins, playerCardsDiscovered, playerCombosDiscovered;
    Ref<TutorialHighlightElement> avatarSlotHighlight, editIconHighlight;
    // Set by OnCancel, cleared by OnSelectName and read by SavePlayerName.
    bool nameChangeCanceled = false;
    bool tutorialMode = false;
    bool tutorialCheckDue = false;
};

REGISTER_COMPONENT(AvatarSlotDataListView);
REGISTER_COMPONENT(AvatarSlotList);
REGISTER_COMPONENT(PortraitSelectionScreen);
REGISTER_COMPONENT(ProfileScreen);

}  // namespace Halvery::Vantrel
