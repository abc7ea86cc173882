/*
 * Gives screens one place to ask how far the player is in a tutorial, to move it on and to restart
 * it. The named getters and setters wrap GetTutorialCurrentStep and SaveFTUEProgress with a fixed
 * tag, so a rule changed in those two holds for them as well. IsActive derives the active and
 * complete answers from one comparison with 101. The field tutorialActive is separate from the
 * stored steps: it lives in memory and concerns the main tutorial alone.
 */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "cards/model/card_fwd.hpp"
#include "framework/singleton.hpp"
#include "home/data/ftue_step_data.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel {

/// The stored step names what comes next. The names are reported to analytics.
NAMED_ENUM(MainTutorialStep, NONE_0, WelcomeIntro_1, WelcomeIntro_2, WelcomeIntro_3, WelcomeIntro_4,
           WelcomeAdventureSelect_5, BattleChampionCardSelect_6, BattleChampionCardPlay_7, BattleDamageDealt_8,
           BattleActionCardSelect_9, BattleActionCardSelect_10, BattleActionCardPlay_11, BattleOpponentDefeated_12,
           BattleResultStart_13, BattleResultEnd_14, BattleResultExit_15, FinalStep_16, DONE = 101);
// The numbers are stored in user flags, so a name put in the middle would shift the meaning of
// progress saved earlier. DONE has to equal FTUEStepsCompleted, because IsActive compares the
// stored number with that constant.
NAMED_ENUM(ArenaTutorialStep, NONE_0, Welcome_1, ExplainRank_2, WeeklyRewards_3, Armory_4, SeasonRewards_5, PickName_6,
           DONE = 101);
// Shared by the deck slots and the deck editing tutorials, which keep separate flags; a new step
// is added for both.
NAMED_ENUM(DeckTutorialStep, NONE_0, ActiveDeck_1, Library_2, ModifyDeck_3, DONE = 101);
/// Where the tutorial battle's results lead.
NAMED_ENUM(FTUEPostBattleScreen, Default, MainMenu, AdventureMap, BossSelect);

/// The progress of every tutorial. Each step is a user flag of the player, under the tutorial's tag: 0 is not started
/// (which counts as active) and 101 is finished. Nothing here saves.
class TutorialManager : public Singleton<TutorialManager> {
public:
    // Each tag is the key of a user flag, of that flag's "-highest" companion, of the setting that
    // enables the tutorial and of its step data on the tutorial screen. Changing the text of one
    // would cut players off from their stored progress.
    static constexpr const char* FTUEMainTutorial = "FTUEMainTutorial";
    static constexpr const char* FTUEResearch = "FTUEResearch";
    static constexpr const char* FTUEUpgrade = "FTUEUpgrade";
    static constexpr const char* FTUERecycle = "FTUERecycle";
    static constexpr const char* FTUEFusion = "FTUEFusion";
    static constexpr const char* FTUESpeedBoss = "FTUESpeedBoss";
    static constexpr const char* FTUEFinalFormCard = "FTUEFinalForm";
    static constexpr const char* FTUEFuseFFCard = "FTUEFuseFFCard";
    static constexpr const char* FTUEFuseComboCard = "FTUEFuseComboCard";
    static constexpr const char* FTUEComboStreak = "FTUEComboStreak";
    static constexpr const char* FTUENoCombo = "FTUENoCombo";
    static constexpr const char* FTUEAutoCombo = "FTUEAutoCombo";
    static constexpr const char* FTUEProfile = "FTUEProfile";
    static constexpr const char* FTUEArchive = "FTUEArchive";
    static constexpr const char* FTUELTE = "FTUELTE";
    static constexpr const char* FTUEArena = "FTUEArena";
    static constexpr const char* FTUEHeroic = "FTUEHeroic";
    static constexpr const char* FTUEDeckSlots = "FTUEDeckSlots";
    static constexpr const char* FTUEDeckEditing = "FTUEDeckEditing";
    static constexpr const char* FTUEDeckEditComboPopup = "FTUEDeckEditComboPopup";
    static constexpr const char* FTUEMulligan = "FTUEMulligan";
    static constexpr const char* FTUEDailyRewards = "FTUEDailyRewards";
    static constexpr const char* FTUEMigration = "FTUEMigration";
    // Progress counts as finished from here up, so the steps of a tutorial have to stay below it.
    static constexpr int FTUEStepsCompleted = 101;

    Event<bool> TutorialActiveChanged;

    /// The main tutorial was started in this run and has not ended.
    bool TutorialActive() const { return tutorialActive; }
    // Leaves the stored step alone; saving the end of the main tutorial calls it with false.
    void SetTutorialActive(bool active);

    /// A tutorial that the settings do not enable reads as finished.
    static int GetTutorialCurrentStep(std::string_view tag, const Player& player);
    // Reads the current player; the static form above serves for any other.
    int GetTutorialCurrentStep(std::string_view tag) const;
    /// A step beyond the highest so far is reported to analytics.
    void SaveFTUEProgress(std::string_view tag, int step);

    // The main tutorial

    MainTutorialStep MainTutorialCurrentStep() const {
        // A disabled tutorial arrives here as DONE, as both are 101.
        return MainTutorialStep{GetTutorialCurrentStep(FTUEMainTutorial)};
    }
    /// A step beyond the settings' cap finishes the tutorial.
    void SetMainTutorialCurrentStep(MainTutorialStep step);
    // Keeps to the cap: with a cap of 11, advancing from 11 finishes the tutorial.
    void AdvanceFTUEStep();
    bool MainTutorialCompleted() const { return !IsActive(FTUEMainTutorial); }
    /// Whether the home screen must run it now. One that was interrupted is rewound to where it can be taken up.
    bool CheckMainTutorial(CharacterStatus& characterStatusOverride);
    void CompleteMainTutorial();
    // True from step 8 on and after the tutorial.
    bool IsAutoComboSelectionAllowed() const;
    bool IsCardSuggestionDisabled() const;
    /// Places in the hand, -1 for no second card.
    std::optional<std::array<int, 2>> GetSuggestedCardIndices() const;

    // The feature tutorials

    int ResearchTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUEResearch); }
    // Like the feature setters below, it stores the number unchecked: a lower one rewinds, and the
    // main tutorial's cap is not applied.
    void SetResearchTutorialCurrentStep(int step) { SaveFTUEProgress(FTUEResearch, step); }
    int UpgradeTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUEUpgrade); }
    void SetUpgradeTutorialCurrentStep(int step) { SaveFTUEProgress(FTUEUpgrade, step); }
    int RecycleTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUERecycle); }
    void SetRecycleTutorialCurrentStep(int step) { SaveFTUEProgress(FTUERecycle, step); }
    int FusionTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUEFusion); }
    void SetFusionTutorialCurrentStep(int step) { SaveFTUEProgress(FTUEFusion, step); }
    // The steps of this and the next three tutorials are stored without a report to analytics.
    int SpeedBossTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUESpeedBoss); }
    void SetSpeedBossTutorialCurrentStep(int step) { SaveFTUEProgress(FTUESpeedBoss, step); }
    int FinalFormTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUEFinalFormCard); }
    void SetFinalFormTutorialCurrentStep(int step) { SaveFTUEProgress(FTUEFinalFormCard, step); }
    int FuseFFCardTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUEFuseFFCard); }
    void SetFuseFFCardTutorialCurrentStep(int step) { SaveFTUEProgress(FTUEFuseFFCard, step); }
    int FuseComboCardTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUEFuseComboCard); }
    void SetFuseComboCardTutorialCurrentStep(int step) { SaveFTUEProgress(FTUEFuseComboCard, step); }
    int ComboStreakTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUEComboStreak); }
    void SetComboStreakTutorialCurrentStep(int step) { SaveFTUEProgress(FTUEComboStreak, step); }
    int NoComboTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUENoCombo); }
    void SetNoComboTutorialCurrentStep(int step) { SaveFTUEProgress(FTUENoCombo, step); }
    int AutoComboTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUEAutoCombo); }
    void SetAutoComboTutorialCurrentStep(int step) { SaveFTUEProgress(FTUEAutoCombo, step); }
    int ProfileTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUEProfile); }
    // A step added here, as in the archive and LTE tutorials, needs a text in the description
    // table, or it is reported with an empty description.
    void SetProfileTutorialCurrentStep(int step) { SaveFTUEProgress(FTUEProfile, step); }
    int ArchiveTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUEArchive); }
    void SetArchiveTutorialCurrentStep(int step) { SaveFTUEProgress(FTUEArchive, step); }
    int LTETutorialCurrentStep() const { return GetTutorialCurrentStep(FTUELTE); }
    void SetLTETutorialCurrentStep(int step) { SaveFTUEProgress(FTUELTE, step); }
    // The cast takes the stored number as it is: 0 reads as NONE_0 and 101 as DONE.
    ArenaTutorialStep ArenaTutorialCurrentStep() const { return ArenaTutorialStep{GetTutorialCurrentStep(FTUEArena)}; }
    void SetArenaTutorialCurrentStep(ArenaTutorialStep step) { SaveFTUEProgress(FTUEArena, static_cast<int>(step)); }
    int HeroicTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUEHeroic); }
    void SetHeroicTutorialCurrentStep(int step) { SaveFTUEProgress(FTUEHeroic, step); }
    DeckTutorialStep DeckSlotsTutorialCurrentStep() const {
        return DeckTutorialStep{GetTutorialCurrentStep(FTUEDeckSlots)};
    }
    void SetDeckSlotsTutorialCurrentStep(DeckTutorialStep step) {
        SaveFTUEProgress(FTUEDeckSlots, static_cast<int>(step));
    }
    DeckTutorialStep DeckEditingTutorialCurrentStep() const {
        return DeckTutorialStep{GetTutorialCurrentStep(FTUEDeckEditing)};
    }
    void SetDeckEditingTutorialCurrentStep(DeckTutorialStep step) {
        SaveFTUEProgress(FTUEDeckEditing, static_cast<int>(step));
    }
    int DeckEditComboPopupTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUEDeckEditComboPopup); }
    void SetDeckEditComboPopupTutorialCurrentStep(int step) { SaveFTUEProgress(FTUEDeckEditComboPopup, step); }
    int MulliganTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUEMulligan); }
    void SetMulliganTutorialCurrentStep(int step) { SaveFTUEProgress(FTUEMulligan, step); }
    int DailyRewardsTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUEDailyRewards); }
    void SetDailyRewardsTutorialCurrentStep(int step) { SaveFTUEProgress(FTUEDailyRewards, step); }
    int MigrationTutorialCurrentStep() const { return GetTutorialCurrentStep(FTUEMigration); }
    void SetMigrationTutorialCurrentStep(int step) { SaveFTUEProgress(FTUEMigration, step); }

    // Also true for a tutorial that the settings have switched off.
    bool IsArenaTutorialComplete() const { return !IsActive(FTUEArena); }
    bool IsResearchTutorialComplete() const { return !IsActive(FTUEResearch); }
    // Says that the tutorial is unfinished, not that it is on display; a player who has not begun
    // it gets true as well.
    bool IsUpgradeTutorialActive() const { return IsActive(FTUEUpgrade); }
    bool IsFusionTutorialActive() const { return IsActive(FTUEFusion); }
    bool IsRecycleTutorialActive() const { return IsActive(FTUERecycle); }
    bool IsDeckEditingTutorialActive() const { return IsActive(FTUEDeckEditing); }
    bool IsDeckSlotsTuturialActive() const { return IsActive(FTUEDeckSlots); }
    /// No tutorial is left that a change to the collection could break.
    bool AreRiskyTutorialsFinished() const;

    /// Each is called when its feature opens: it rewinds an unfinished tutorial and answers whether that must run.
    bool CheckTutorial(std::string_view tag, int stepThreshold);
    // The threshold of 101 makes any unfinished step count, so step 2 goes back to 0 and the
    // tutorial plays from its start.
    bool CheckFusionTutorial() { return CheckTutorial(FTUEFusion, FTUEStepsCompleted); }
    bool CheckDeckEditTutorial() { return CheckTutorial(FTUEDeckEditing, FTUEStepsCompleted); }
    bool CheckDeckSlotsTutorial() { return CheckTutorial(FTUEDeckSlots, FTUEStepsCompleted); }
    bool CheckUpgradeTutorial();
    bool CheckRecycleTutorial();

    /// Also puts the card that it upgrades back to level 1.
    void RestartFTUEUpgrade();
    /// A new card; null when the starter deck names none.
    CardPtr GetRecycleFTUECard() const;
    // Each call adds three new cards, whatever the library already holds.
    void AddPostRecycleFTUEUpgradeBoostCards();

    // Empty for a tutorial without texts or a step beyond them; the main tutorial answers with the
    // step's name.
    static std::optional<std::string> GetTutorialDescription(std::string_view tag, int step);
    static std::optional<std::string> GetTutorialTestGroup(std::string_view tag);

    // For developers

    void RestartFTUEResearch() { SaveFTUEProgress(FTUEResearch, 0); }
    // Like the other plain restarts, it stores 0 but leaves the highest step, so a replay is not
    // reported again up to that step.
    void RestartFTUEFinalFormCard() { SaveFTUEProgress(FTUEFinalFormCard, 0); }
    void RestartFTUEFuseFFCard() { SaveFTUEProgress(FTUEFuseFFCard, 0); }
    void RestartFTUEFuseComboCard() { SaveFTUEProgress(FTUEFuseComboCard, 0); }
    void RestartFTUEComboStreak() { SaveFTUEProgress(FTUEComboStreak, 0); }
    void RestartFTUENoCombo() { SaveFTUEProgress(FTUENoCombo, 0); }
    void RestartFTUEAutoCombo() { SaveFTUEProgress(FTUEAutoCombo, 0); }
    void RestartFTUEProfile() { SaveFTUEProgress(FTUEProfile, 0); }
    void RestartFTUEArchive() { SaveFTUEProgress(FTUEArchive, 0); }
    void RestartFTUELTE() { SaveFTUEProgress(FTUELTE, 0); }
    void RestartFTUEFusion() { SaveFTUEProgress(FTUEFusion, 0); }
    void RestartFTUEHeroic() { SaveFTUEProgress(FTUEHeroic, 0); }
    void RestartFTUEMigration() { SaveFTUEProgress(FTUEMigration, 0); }
    void RestartFTUDailyLoginRewards() { SaveFTUEProgress(FTUEDailyRewards, 0); }
    // Also adds a new copy of the recycle card, since the tutorial uses its card up.
    void RestartFTUERecycle();
    void RestartFTUEArena();
    void RestartFTUEDeck();
    // Closes the open screens and then opens the main menu, so code after the await may find its
    // own screen gone.
    Task<> RestartFTUEStep(MainTutorialStep step);
    /// Also makes the player an Attack class beginner.
    void SkipAllTutorials();

private:
    // One test for all the answers above: 100 is active, 101 is not, and a disabled tutorial reads
    // 101.
    bool IsActive(std::string_view tag) const { return GetTutorialCurrentStep(tag) < FTUEStepsCompleted; }

    // Not stored with the player: after a new start it is false even when the main tutorial stands
    // at step 5, until SetTutorialActive(true).
    bool tutorialActive = false;
};

}  // namespace Halvery::Vantrel
