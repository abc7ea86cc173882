/*
 * Runs the screen of a single portal event: its reward track, the countdown to its end, and the
 * ways to the boss battle, the pass and the tutorial. OnTamberUIInit first settles which event is
 * running and stores it as SelectedPortal, then advances the tier, shows the event and its track,
 * and starts the tutorial or the countdown's companions. Buying the pass rebuilds the track
 * through a manager event. A battle is entered after the energy has been deducted and saved.
 * Callbacks handed to other popups are wrapped in WhileAlive, as those can outlast the screen.
 */
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/widgets/countdown_timers.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/scene/battle_entry.hpp"
#include "cards/views/card_view.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/tween.hpp"
#include "engine/ui/button.hpp"
#include "events/battle/portal_mode.hpp"
#include "events/portal_manager.hpp"
#include "events/screens/notice.hpp"
#include "events/screens/portal_parameters.hpp"
#include "events/screens/portal_screen_parameters.hpp"
#include "events/views/event_looks.hpp"
#include "events/views/portal_track_views.hpp"
#include "framework/screens/screen.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "player/views/energy_counter_view.hpp"
#include "shop/screens/buy_energy_popup_parameters.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

// A stored step below this means the tutorial is unfinished. The messages store small numbers such
// as 3 or 4, and Done lies above the limit.
constexpr int TutorialFinishedFrom = 100;

// The values of AboutCards and AboutTime are also part of the dialogue ids, as in LTETutorial_2,
// so renumbering them would ask for other texts.
enum TutorialSteps { Opening = 0, AboutCards = 2, AboutTime = 3, Done = 101 };

bool IsEnabled(const char* hiddenFeature) {
    return GameSettings().IsHiddenFeatureEnabled(hiddenFeature);
}

/// The selected event while it runs, else the first that does; null when none does.
PortalEventPtr SelectRunningEvent() {
    PortalManager& portals = PortalManager::Instance();
    const PortalEventList& running = portals.GetAllCurrentPortalEvents();
    const PortalEventPtr selected = portals.SelectedPortal;
    // Compares save names, not pointers, so a selection still matches when the manager holds
    // another object for the same event. The result is written back to the manager, because the
    // pass popup and the card lookups read it from there.
    if (!selected || std::ranges::count(running, selected->SaveName, &PortalEvent::SaveName) == 0) {
        portals.SelectedPortal = running.empty() ? nullptr : running.front();
    }
    return portals.SelectedPortal;
}

}  // namespace

/// One portal event: its reward track, and the way to its boss and its pass.
class PortalScreen : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("title", eventNameText);
        bind("backdrop", backdrop);
        bind("countdown", countdown);
        bind("energy", energyCounter);
        bind("battle", battleButton);
        bind("battleCost/energyIcon", battleCostIcon);
        bind("battleCost/cost", battleCostText);
        bind("track", trackList);
        bind("tiers/fill", tierProgress);
        bind("spotlight", spotlight);
        bind("spotlightSlot", spotlightSlot);
        bind("deck", deckPanel);
        bind("pass", passButton);
        bind("tutorial", tutorialAnimator);
        bind("tutorialCard", tutorialCard);
        bind("tutorialCountdown", tutorialCountdown);
        bind.Attribute("spotlightScrollDuration", spotlightScrollDuration);
        bind.Attribute("spotlightEasing", spotlightEasing);

        bind.OnClick("battle", &PortalScreen::OnBattleClicked);
        bind.OnClick("help", &ShowHelp);
        bind.OnClick("allRewards", &PortalScreen::OnAllRewardsClicked);
        bind.OnClick("pass", &ShowPurchaseEventpassPopup);
        bind.OnClick("toLastTier", &PortalScreen::ScrollToLastTier);
        bind.OnClick("homeButton", [this] { OnBackButtonPressed(); });
    }

    // Subscribed once for the life of the screen, not on each opening. Both handlers can be called
    // before an event has been chosen, which is why they check for one.
    void OnAwake() override {
        // The scroll view also reports a change of its own size or of the track's, as when the window grows.
        trackList->Scroll()->OnValueChanged.Subscribe(this, [this](Vec2) { ShowSpotlightWhileLastTierHidden(); });
        // The pass popup lies over this screen, so a purchase has to reach the track and the pass
        // button from here.
        PortalManager::Instance().EventPassPurchased.Subscribe(this, &PortalScreen::RefreshRewardsTrack);
    }

    void OnTamberUIInit() override {
        selectedEvent = SelectRunningEvent();
        // Without a running event nothing below can work, so the player is sent back to the lobby.
        if (!selectedEvent) {
            Deactivate();
            return UI().ActivateGUI("PortalLobbyPopup");
        }
        const auto parameters = GetParameters<PortalScreenParameters>();
        showStory = parameters && parameters->ShowStory;
        goToSpinner = parameters && parameters->GoToSpinner;
        // Has to come before the progress is read, or the opponent, the tier bar and the scroll
        // position would be set up for the tier before the advance.
        PortalManager::Instance().AdvanceTier();
        const int tier = Progress().PortalCurrentTier;
        selectedEvent->Opponent->Init(selectedEvent->GetTier(tier));
        ShowEvent(tier);
        RefreshRewardsTrack();
        if (Progress().PortalBattleWins > 0) showStory = false;
        CheckTutorial();

        // The tutorial check above comes first, so that the recharge popup does not cover the
        // tutorial's opening popup.
        if (!tutorialMode && parameters && parameters->XPTargetReached) {
            energyCounter->PlayRechargeAnimation();
            UI().ActivateGUI("EnergyRechargePopup");
        }
        BeginCountdown();
        SetActive(spotlight, true);
        // The track counts from 0 and the tiers from 1, so tier 3 is item 2. Tier 1 needs no
        // scrolling, being the first item.
        if (tier > 1) trackList->ScrollTo(tier - 1);
    }

    // The spotlight repeats the last tier at the side, so it is wanted just while that tier is
    // scrolled out of view. The last item has the index TierCount - 1.
    void ShowSpotlightWhileLastTierHidden() {
        if (selectedEvent) spotlight->SetActive(!trackList->IsVisibleInScrollView(selectedEvent->TierCount() - 1));
    }

    // Time goes on while the app is in the background, so the countdown is set up anew from the
    // end date when the focus returns.
    void OnApplicationFocus(bool focused) override {
        if (focused && selectedEvent) BeginCountdown();
    }

    void OnBackButtonPressed() override {
        // The tutorial has to be played to its end: CompleteTutorial clears this flag. The home
        // button comes through here too.
        if (tutorialMode) return;
        Deactivate();
        UI().ActivateGUI(IsEnabled(Constants::SkipEventHub) ? "MainMenuScreen" : "PortalLobbyPopup");
    }

    // Returns a copy. Changes to it are lost unless they are passed to SavePortalProgressInfo.
    PortalProgressInfo Progress() const {
        return PortalManager::Instance().GetPortalProgressInfo(selectedEvent->SaveName);
    }

    // One text for the energy counter and the energy popup, so that purchases from either are
    // reported under the same source.
    std::string BuyEnergyContext() const { return "Portal " + selectedEvent->SaveName; }

    void ShowEvent(int tier) {
        const int tiers = selectedEvent->TierCount();
        const int cost = selectedEvent->Opponent->GetEnergyCost();
        SetText(eventNameText, selectedEvent->DisplayName);
        ShowEventBackground(*backdrop, *selectedEvent);
        // Counts finished tiers, hence the minus one. Of 5 tiers, tier 1 shows 0 and tier 3 shows
        // 0.4. A current tier of 6 means that all are finished: the bar is full and the battle
        // button is hidden below.
        tierProgress->SetFillAmount(static_cast<float>(tier - 1) / static_cast<float>(tiers));
        SetText(battleCostText, cost);
        SetActive(battleButton, tier <= tiers);
        SetActive(battleCostIcon, cost > 0);
        energyCounter->Initialize(BuyEnergyContext());
        // A boss that costs nothing needs neither the counter nor the energy icon.
        energyCounter->SetActive(cost > 0);
        deckPanel->SetActive(IsEnabled(Constants::DeckSelectAndNamingFeature));
    }

    // Describes one reward cell of the track. The progress comes in by a reference that is not
    // const, and the caller saves it after the last tier, so whatever these queries record in it
    // is kept.
    std::shared_ptr<PortalRewardElement> MakeElement(PortalProgressInfo& progress, int tier, EventpassType track) {
        auto element = std::make_shared<PortalRewardElement>(
            PortalRewardElement{.Rewards = RewardsOn(selectedEvent->GetTier(tier), track),
                                .Unlocked = progress.IsTierClaimed(std::to_string(tier), track),
                                .Unlockable = progress.IsTierReached(tier, track),
                                .HasPass = progress.HasTrack(track),
                                .IsLastTier = tier == selectedEvent->TierCount(),
                                .Tier = std::to_string(tier),
                                .SaveName = selectedEvent->SaveName,
                                .EventpassRewardType = track});
        // The last tier is shown twice, in the track and in the spotlight. A claim therefore
        // refreshes the spotlight, which reads lastTier when called and not when this is set up,
        // as lastTier is assigned later.
        if (element->IsLastTier) element->ClaimTierAction = WhileAlive([this] { spotlightSlot->Populate(lastTier); });
        return element;
    }

    // Rebuilds the whole track from the stored progress; runs on opening and after the pass is
    // bought. The event must have at least one tier, because the last slot is read below.
    void RefreshRewardsTrack() {
        if (!selectedEvent) return;
        PortalProgressInfo progress = Progress();
        std::vector<PortalEventTrackSlotViewParameters> slots;
        for (int tier = 1; tier <= selectedEvent->TierCount(); ++tier) {
            slots.push_back({.FreePortalRewardElement = MakeElement(progress, tier, EventpassType::FreePass),
                             .PaidPortalRewardElement = MakeElement(progress, tier, EventpassType::PaidPass),
                             .PortalTierData = selectedEvent->GetTier(tier),
                             .PortalEvent = selectedEvent,
                             .IsCurrentTier = tier == progress.PortalCurrentTier,
                             .TierNumber = std::to_string(tier),
                             .PreviousTierWinRequired = selectedEvent->WinsBeforeTier(tier),
                             .CurrentWins = progress.PortalBattleWins});
        }
        // Saved once after the loop, since all cells worked on the same copy.
        PortalManager::Instance().SavePortalProgressInfo(progress);
        // Nothing else stops an owner from paying for the pass a second time.
        SetActive(passButton, !progress.PortalEventpassUnlocked);
        // Has to happen before the slots are moved into the list. The copy shares its reward
        // elements with the track through their pointers, so both places show the same state.
        lastTier = slots.back();
        spotlightSlot->Populate(lastTier);
        trackList->Clear();
        trackList->Populate(std::move(slots));
        ShowSpotlightWhileLastTierHidden();
    }

    void ScrollToLastTier() {
        const Ref<CustomScrollRect> scroll = trackList->Scroll();
        // Ends any swipe still in progress, which would otherwise pull against the tween.
        scroll->StopMovement();
        // Moves from the current position to 1, the far end, where the last tier lies. The lambda
        // holds its own reference to the scroll and does not depend on this screen.
        Tweens::Value(*scroll, scroll->HorizontalNormalizedPosition(), 1, spotlightScrollDuration,
                      [scroll](float position) { scroll->SetHorizontalNormalizedPosition(position); })
            .SetEase(spotlightEasing);
    }

    // At the end of the event a notice that can only be confirmed appears, and confirming it leads
    // back. Both steps are wrapped separately, because the screen can close before the time is up
    // as well as while the notice is open.
    void BeginCountdown() {
        countdown->Populate(selectedEvent->EndDate, GetGUIName(), WhileAlive([this] {
                                ShowNotice(Localized("Portal_Event_EndedEventTitle"),
                                           Localized("Portal_Event_EndedEventDescription"),
                                           WhileAlive([this] { OnBackButtonPressed(); }));
                            }));
    }

    // Sorts out three cases. For a cost of 10, an energy of 12 starts the battle at once; an
    // energy of 4 with a maximum of 8 asks the player to level up, since recharging could never
    // reach 10; an energy of 4 with a maximum of 15 offers to buy energy.
    void OnBattleClicked() {
        const Player& player = CurrentPlayer();
        const int cost = selectedEvent->Opponent->GetEnergyCost();
        if (player.CurrentEnergy >= cost) return SwitchToBattle();
        if (player.GetMaxEnergy() < cost) {
            return ShowSmallPopup(
                fmt::format("You need {} energy to fight this boss. Level up to earn more energy!", cost));
        }
        BuyEnergyPopupParameters parameters;
        parameters.Message =
            "Full energy in " + Utility::SecondsToString(player.GetTimeToFullEnergyRecharge(), false) + ".";
        parameters.Source = BuyEnergyContext();
        // Closes the energy popup before the battle starts, so that it is not left open over the
        // change of scene.
        parameters.BuyEnergySucceeded = WhileAlive([this] {
            UI().DeactivateGUI("BuyEnergyPopup");
            SwitchToBattle();
        });
        UI().ActivateGUI("BuyEnergyPopup", parameters);
    }

    // Does not compare the energy with the cost; that is up to the callers. The game is saved
    // after the deduction and before the scene loads, so that the cost stays paid if the battle is
    // broken off.
    void SwitchToBattle() {
        Log::Info("SwitchToBattle");
        CurrentPlayer().DeductEnergy(selectedEvent->Opponent->GetEnergyCost());
        energyCounter->RefreshText();
        PlayerDataManager::Instance().SaveGame();
        LoadBattleScene(std::make_shared<BattleManager>(std::make_shared<PortalMode>(selectedEvent)));
    }

    static void ShowHelp() {
        ShowNotice(Localized("Portal_Event_HelpTitle"), Localized("Portal_Event_HelpDescription"));
    }

    // Passes no event: the popup reads SelectedPortal, which SelectRunningEvent has set for this
    // screen.
    static void ShowPurchaseEventpassPopup() { UI().ActivateGUI("PortalEventpassPopup"); }

    void OnAllRewardsClicked() {
        PortalRewardListParameters parameters;
        parameters.CurrentEvent = selectedEvent;
        UI().ActivateGUI("PortalRewardListPopup", parameters);
    }

    // Starts an unfinished tutorial from the beginning, whatever step was stored. The chain runs
    // through callbacks: leaving the open popup leads to ExplainCards, its message to ExplainTime,
    // and that message to CompleteTutorial.
    void CheckTutorial() {
        TutorialManager& tutorial = TutorialManager::Instance();
        tutorialMode = tutorial.LTETutorialCurrentStep() < TutorialFinishedFrom;
        SetActive(tutorialAnimator, tutorialMode);
        if (!tutorialMode) return;

        tutorial.SetLTETutorialCurrentStep(Opening);
        PortalOpenPopupParameters parameters;
        parameters.SelectedPortalEvent = selectedEvent;
        parameters.OnExitCallback = WhileAlive([this] { ExplainCards(); });
        UI().ActivateGUI("PortalOpenPopup", parameters);
        tutorial.SetLTETutorialCurrentStep(Opening + 1);
    }

    void ExplainCards() {
        // The popup also exits when this screen is closed together with it.
        if (!UI().IsActive(GetGUIName())) return;
        // A sample card for the explanation, shown as a diamond whatever rarity it was made with.
        const CardPtr card = MakeCard("Emok");
        card->CardRarity = AlchemyCard::CardRarityDiamond;
        tutorialCard->Populate(card, BattlePlayType::None);
        tutorialAnimator->Play("Card");
        ShowTutorialMessage(AboutCards, [this] { ExplainTime(); });
    }

    void ExplainTime() {
        tutorialAnimator->Play("Portal");
        tutorialCountdown->Populate(selectedEvent->EndDate, {}, {},
                                    Localized("LTE_PortalCloses") + "\n<color=#FF0000>{0}</color>");
        ShowTutorialMessage(AboutTime, [this] { CompleteTutorial(); });
    }

    // Shows one message and stores the number after it: step 2 is saved as 3. The next action is
    // wrapped, so continuing does nothing once the screen is gone.
    void ShowTutorialMessage(int step, Action next) {
        TutorialScreen::Show(TutorialMessage{.DialogueID = fmt::format("LTETutorial_{}", step),
                                             .HighlightObjectsList = {tutorialAnimator->GetNode()},
                                             .ContinueCallback = WhileAlive(std::move(next)),
                                             .CharacterVerticalPosition = CharacterVerticalPosition::Up});
        TutorialManager::Instance().SetLTETutorialCurrentStep(step + 1);
    }

    // The highlighted objects are restored before the tutorial screen is hidden. Storing Done,
    // which is above the limit, keeps CheckTutorial from starting again, and clearing the flag
    // makes the back button work.
    void CompleteTutorial() {
        TutorialScreen::RestoreHighlightedObjects();
        TutorialScreen::Hide();
        TutorialManager::Instance().SetLTETutorialCurrentStep(Done);
        SetActive(tutorialAnimator, false);
        tutorialMode = false;
    }

    Ref<Label> eventNameText, battleCostText;
    Ref<Image> backdrop, tierProgress, battleCostIcon;
    Ref<EventCountdownTimer> countdown;
    Ref<EnergyCounterView> energyCounter;
    Ref<Button> battleButton, passButton;
    Ref<Node> spotlight, deckPanel;
    Ref<PortalEventTrackItemList> trackList;
    Ref<PortalEventTrackSlotView> spotlightSlot;
    Ref<Animator> tutorialAnimator;
    Ref<CardView> tutorialCard;
    Ref<GenericCountdownTimer> tutorialCountdown;
    // Defaults for ScrollToLastTier, which the template can replace through the attributes bound
    // above.
    Seconds spotlightScrollDuration{0.5};
    Ease spotlightEasing = Ease::InOutQuad;

    PortalEventPtr selectedEvent;
    // A copy of the last slot, kept so that the spotlight can be filled again after a claim
    // without rebuilding the track.
    PortalEventTrackSlotViewParameters lastTier;
    bool tutorialMode = false;
    bool showStory = false;
    bool goToSpinner = false;
};

REGISTER_COMPONENT(PortalScreen);

}  // namespace Halvery::Vantrel::Screens
