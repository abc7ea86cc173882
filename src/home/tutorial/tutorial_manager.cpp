/*
 * Stores how far the player is in each tutorial and decides which one must run and from where.
 * Reads go through GetTutorialCurrentStep, which also lets the settings switch a tutorial off.
 * Writes go through SaveFTUEProgress, which keeps a second flag with the highest step so that
 * replays are not reported twice. The Check methods rewind an unfinished tutorial before they
 * answer. The main tutorial alone has a step cap and an in-memory active state that ends with it.
 */
#include "home/tutorial/tutorial_manager.hpp"

#include <algorithm>

#include "app/analytics/analytics_manager.hpp"
#include "app/data/feature_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/starter_deck_info.hpp"
#include "framework/screens/ui_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

using Step = MainTutorialStep;

/// The recycle tutorial cannot start over once its card is gone.
constexpr int RecycleResumeStep = 3;

// Their steps are stored like the others; ReportStep just sends no event for them.
constexpr std::string_view UnreportedTutorials[] = {TutorialManager::FTUESpeedBoss, TutorialManager::FTUEFinalFormCard,
                                                    TutorialManager::FTUEFuseFFCard,
                                                    TutorialManager::FTUEFuseComboCard};

// Places without a text stay null, which GetTutorialDescription reads as no description: a
// tutorial with two texts has nulls for steps 3 to 6.
struct StepDescriptions {
    std::string_view Tag;
    /// From step 1 on.
    std::array<const char*, 6> Texts;
};

constexpr StepDescriptions Descriptions[] = {
    {TutorialManager::FTUEResearch,
     {"Choose first card", "Choose second card", "Press combo button", "Thau speech research speed up",
      "Research speed up", "Thau speech discover another spell"}},
    {TutorialManager::FTUEUpgrade,
     {"Choose upgrade card", "Press upgrade button", "Perform upgrade", "Thau speech card is stronger"}},
    {TutorialManager::FTUERecycle,
     {"Choose recycle card", "Press recycle button", "Perform recycle", "Free upgrade boost"}},
    {TutorialManager::FTUEProfile, {"Thau speech thaumer type", "Thau speech customize avatar"}},
    {TutorialManager::FTUEArchive,
     {"Thau speech archive intro", "Thau speech card list", "Thau speech combo list", "Thau speech card data"}},
    {TutorialManager::FTUELTE, {"Thau speech Unique Bosses", "Thau speech Unique Cards", "Thau speech Timer"}},
};

void ReportStep(std::string_view tag, int step) {
    if (std::ranges::count(UnreportedTutorials, tag) > 0) return;
    Analytics().SendCustomEvent("FTUEStep",
                                {{"tutorialType", tag == TutorialManager::FTUEMainTutorial ? "tutorial" : tag},
                                 {"description", TutorialManager::GetTutorialDescription(tag, step).value_or("")},
                                 {"stepNumber", step},
                                 {"isFinal", step == TutorialManager::FTUEStepsCompleted},
                                 {"is_migrated", CurrentPlayer().MigrationCompleted},
                                 {"testGroup", TutorialManager::GetTutorialTestGroup(tag).value_or("")}});
}

/// Empty before the class is chosen, and when the starter deck has no card at that place.
std::string TutorialCardName(int UpgradeRecycleFTUEInfo::* place) {
    const StarterDeckInfo* starterDeck = CurrentPlayer().GetStarterDeckData();
    if (!starterDeck) return {};
    const UpgradeRecycleFTUEInfo& info = starterDeck->UpgradeRecycleFTUEInfo;
    // A negative place turns into a huge number here, so the one comparison below rejects it too.
    const auto index = static_cast<std::size_t>(info.*place);
    return index < info.UpgradeRecycleTutorialCards.size() ? info.UpgradeRecycleTutorialCards[index] : "";
}

}  // namespace

void TutorialManager::SetTutorialActive(bool active) {
    // The field changes before the event, and setting the same value twice raises nothing.
    if (std::exchange(tutorialActive, active) != active) TutorialActiveChanged.Raise(active);
}

int TutorialManager::GetTutorialCurrentStep(std::string_view tag, const Player& player) {
    const bool isEnabled = GameSettings().IsFTUESequenceEnabled(tag);
    return isEnabled ? player.GetUserFlag<int>(tag) : FTUEStepsCompleted;
}

int TutorialManager::GetTutorialCurrentStep(std::string_view tag) const {
    return GetTutorialCurrentStep(tag, CurrentPlayer());
}

void TutorialManager::SaveFTUEProgress(std::string_view tag, int step) {
    Player& player = CurrentPlayer();
    player.SetUserFlag(tag, step);
    // The step is stored first, so listeners to the event already read the tutorial as finished.
    if (tag == FTUEMainTutorial && step >= FTUEStepsCompleted) SetTutorialActive(false);

    const std::string highestKey = fmt::format("{}-highest", tag);
    // With a highest step of 12, a rewind to 3 and the replayed steps up to 12 are stored but not
    // reported; 13 is the next one that is.
    if (player.GetUserFlag<int>(highestKey) >= step) return;
    player.SetUserFlag(highestKey, step);
    ReportStep(tag, step);
}

void TutorialManager::SetMainTutorialCurrentStep(MainTutorialStep step) {
    const int number = static_cast<int>(step);
    const bool isAllowed = number <= GameSettings().MaxFTUEStepAllowed;
    // With a cap of 12, step 12 is stored as it is and 13 becomes 101. DONE ends up as 101 under
    // any cap.
    SaveFTUEProgress(FTUEMainTutorial, isAllowed ? number : FTUEStepsCompleted);
}

void TutorialManager::AdvanceFTUEStep() {
    SetMainTutorialCurrentStep(Step{GetTutorialCurrentStep(FTUEMainTutorial) + 1});
}

bool TutorialManager::CheckMainTutorial(CharacterStatus& characterStatusOverride) {
    characterStatusOverride = CharacterStatus::Ignore;
    if (MainTutorialCompleted()) return false;
    const Step step = MainTutorialCurrentStep();
    // Nothing has been played yet, so there is nothing to rewind and the character status stays
    // Ignore.
    if (step == Step::NONE_0) return true;

    // The groups rest on the numeric order of the steps: 12 and above go to 15, 6 to 11 return to
    // 3, and 1 to 5 start again at 0. A player who left at step 9 thus resumes at 3.
    if (step >= Step::BattleOpponentDefeated_12) {
        SetMainTutorialCurrentStep(Step::BattleResultExit_15);
    } else {
        SetMainTutorialCurrentStep(step >= Step::BattleChampionCardSelect_6 ? Step::WelcomeIntro_3 : Step::NONE_0);
    }
    characterStatusOverride = CharacterStatus::In;
    return true;
}

void TutorialManager::CompleteMainTutorial() {
    CurrentPlayer().TrackSingleOccurrenceMilestone(AttributionAnalyticProvider::MilestoneToken_FTUEComplete);
    SetMainTutorialCurrentStep(Step::DONE);
}

bool TutorialManager::IsAutoComboSelectionAllowed() const {
    return MainTutorialCurrentStep() > Step::BattleChampionCardPlay_7;
}

bool TutorialManager::IsCardSuggestionDisabled() const {
    const Step step = MainTutorialCurrentStep();
    // Suggestions are on at step 7 and from 11 on, which includes both steps for which
    // GetSuggestedCardIndices has an answer.
    return step <= Step::BattleActionCardSelect_10 && step != Step::BattleChampionCardPlay_7;
}

std::optional<std::array<int, 2>> TutorialManager::GetSuggestedCardIndices() const {
    const Step step = MainTutorialCurrentStep();
    if (step != Step::BattleChampionCardPlay_7 && step != Step::BattleActionCardPlay_11) return std::nullopt;
    const StarterDeckInfo* starterDeck = CurrentPlayer().GetStarterDeckData();
    if (!starterDeck) return std::nullopt;
    const bool isFirstTurn = step == Step::BattleChampionCardPlay_7;
    return std::array{isFirstTurn ? starterDeck->TutorialCardPickTurn1 : starterDeck->TutorialCardPickTurn2, -1};
}

bool TutorialManager::AreRiskyTutorialsFinished() const {
    return MainTutorialCompleted() && !IsUpgradeTutorialActive() && !IsRecycleTutorialActive();
}

bool TutorialManager::CheckTutorial(std::string_view tag, int stepThreshold) {
    // A threshold of 4 sends a player at step 2 back to 0 but leaves one at step 4 alone.
    if (GetTutorialCurrentStep(tag) >= stepThreshold) return false;
    SaveFTUEProgress(tag, 0);
    return true;
}

bool TutorialManager::CheckUpgradeTutorial() {
    if (!IsUpgradeTutorialActive()) return false;
    RestartFTUEUpgrade();
    return true;
}

bool TutorialManager::CheckRecycleTutorial() {
    if (!IsRecycleTutorialActive()) return false;
    // Steps 1 and 2 go back to 0, while step 5 goes back to 3.
    SetRecycleTutorialCurrentStep(RecycleTutorialCurrentStep() < RecycleResumeStep ? 0 : RecycleResumeStep);
    return true;
}

void TutorialManager::RestartFTUEUpgrade() {
    SetUpgradeTutorialCurrentStep(0);
    const std::string cardName = TutorialCardName(&UpgradeRecycleFTUEInfo::UpgradeCardIndex);
    for (const CardPtr& card : CurrentPlayer().GetCardsFromLibraryByName(cardName)) card->SetCardLevel(1);
}

CardPtr TutorialManager::GetRecycleFTUECard() const {
    const std::string cardName = TutorialCardName(&UpgradeRecycleFTUEInfo::RecycleCardIndex);
    return cardName.empty() ? nullptr : MakeCard(cardName);
}

void TutorialManager::AddPostRecycleFTUEUpgradeBoostCards() {
    constexpr int BoostCount = 3;
    for (int i = 0; i < BoostCount; ++i) {
        // Each pass makes its own object, so the library is given three distinct cards and not one
        // card three times.
        CurrentPlayer().AddCardToLibrary(std::make_shared<UpgradeAlchemyCard>("Diamond"), "upgrade");
    }
}

std::optional<std::string> TutorialManager::GetTutorialDescription(std::string_view tag, int step) {
    // Answered before the table is searched, as the main tutorial has no entry there.
    if (tag == FTUEMainTutorial) return fmt::format("{}", Step{step});
    const auto* described = std::ranges::find(Descriptions, tag, &StepDescriptions::Tag);
    if (described == std::end(Descriptions)) return std::nullopt;
    if (step == 0) return "Tutorial start";
    if (step == FTUEStepsCompleted) return "Tutorial end";
    // The bounds are tested before the array is read. Upgrade step 4 reads Texts[3]; its step 5
    // finds a null and has no description.
    if (step < 0 || step > std::ssize(described->Texts) || !described->Texts[step - 1]) return std::nullopt;
    return described->Texts[step - 1];
}

std::optional<std::string> TutorialManager::GetTutorialTestGroup(std::string_view tag) {
    if (tag != FTUEMainTutorial) return std::nullopt;
    return FeatureManager::Instance().GetFeatureValueForFeature<std::string>(FeatureNames::FtueStepPostBattle);
}

void TutorialManager::RestartFTUERecycle() {
    SetRecycleTutorialCurrentStep(0);
    // GetRecycleFTUECard just makes the card; it joins the library here.
    if (const CardPtr card = GetRecycleFTUECard()) CurrentPlayer().AddCardToLibrary(card, "debugtool");
}

void TutorialManager::RestartFTUEArena() {
    CurrentPlayer().ClearUserFlag(PlayerDataManager::PlayerNameSet);
    SaveFTUEProgress(FTUEArena, 0);
}

void TutorialManager::RestartFTUEDeck() {
    for (const char* tag : {FTUEDeckEditing, FTUEDeckSlots, FTUEDeckEditComboPopup}) SaveFTUEProgress(tag, 0);
}

Task<> TutorialManager::RestartFTUEStep(MainTutorialStep step) {
    // Stored directly, so the settings' cap does not apply, and before the menu opens, so the new
    // step is in place by then.
    SaveFTUEProgress(FTUEMainTutorial, static_cast<int>(step));
    co_await UI().CloseAllGUIs();
    UI().ActivateGUI("MainMenuScreen");
}

void TutorialManager::SkipAllTutorials() {
    // Until a class is set there is no starter deck, on which the names of the tutorial cards
    // depend.
    CurrentPlayer().SetInitialThaumerType(ThaumerType::Attack);
    for (const char* tag :
         {FTUEMainTutorial, FTUEResearch, FTUEUpgrade, FTUESpeedBoss, FTUEFinalFormCard, FTUEFuseFFCard,
          FTUEFuseComboCard, FTUEComboStreak, FTUENoCombo, FTUEAutoCombo, FTUEProfile, FTUEArchive, FTUELTE,
          FTUERecycle, FTUEFusion, FTUEArena, FTUEHeroic, FTUEDeckSlots, FTUEMigration}) {
        // Goes through the usual save, so the first completion of a reported tutorial also sends
        // its final event.
        SaveFTUEProgress(tag, FTUEStepsCompleted);
    }
}

}  // namespace Halvery::Vantrel
