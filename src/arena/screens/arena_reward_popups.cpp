/*
 * Presents arena prizes and the start of a new week: the weekly reward, the season's end, the new
 * week's entry and the daily win track. Each popup reads its parameters in OnTamberUIInit and
 * fills the nodes that Bind has tied to its members. The weekly and new week popups report the
 * player's choice through callbacks, on which the opener's flow depends. The season popup steps
 * through its pages, and the daily track plays its unlocking as a timed routine.
 */
#include "app/audio/sound_id.hpp"
#include "arena/arena_manager.hpp"
#include "arena/screens/arena_popup_parameters.hpp"
#include "arena/screens/arena_screen_parameters.hpp"
#include "arena/views/arena_display.hpp"
#include "arena/views/reward_amount.hpp"
#include "cards/views/card_view.hpp"
#include "engine/animation/animator.hpp"
#include "framework/popups/base_popup.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

// What these popups show has been granted before they open.

namespace Halvery::Vantrel::Screens {

// Offers two ways out, the battle and the armory, and tells the opener which one was taken. The
// opener may be waiting for that answer, so each path has to run its callback.
class ArenaWeeklyRewardPopup : public BasePopup {
public:
    void Close() override {
        // Emptying the member before closing means that a second Close finds null, so the callback
        // cannot run twice.
        const auto answer = std::exchange(parameters, nullptr);
        BasePopup::Close();
        // Runs after the popup has closed, so whatever the opener shows next does not compete with
        // it.
        if (answer && answer->OnEnterArenaCallback) answer->OnEnterArenaCallback();
    }

private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("insignia", rankAchievedImage);
        bind("rank", rankAchievedText);
        bind("orbs", orbs);
        bind("fragments", fragments);
        bind.OnClick("armory", &ArenaWeeklyRewardPopup::LeaveForArmory);
        bind.OnClick("battle", [this] {
            OnCallToActionClicked();
            Close();
        });
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        parameters = GetParameters<ArenaWeeklyRewardPopupParameters>();
        // Without parameters there is no prize to show and no callback to run; Close then only
        // closes.
        if (!parameters) return;
        const ArenaManager& arena = ArenaManager::Instance();
        const int league = parameters->LastLeague;
        SetSprite(rankAchievedImage, ArenaDisplay::LeagueInsignia(league));
        SetTextForID(rankAchievedText, GetStringID("RankAchieved"), {{"rank", arena.GetNameForLeague(league)}});
        SetText(messageText, arena.GetMessageForArenaLeague(league));
        orbs->Show(parameters->Rewards.PVPCurrency);
        fragments->Show(parameters->Rewards.Frags);
    }

    // Going back counts as going on to the arena, because Close gives that answer.
    void OnBackButtonPressed() override { Close(); }

    void LeaveForArmory() {
        // Taking the parameters here leaves none for Close, which would otherwise report that the
        // player goes on to the arena as well.
        const auto answer = std::exchange(parameters, nullptr);
        OnCallToActionClicked();
        Close();
        ArenaDisplay::OpenShop(ShopSections::ARMORY, GetGUIName());
        if (answer && answer->ArmoryEntered) answer->ArmoryEntered();
    }

    Ref<Image> rankAchievedImage;
    Ref<Label> rankAchievedText;
    Ref<ArenaRewardAmount> orbs, fragments;
    /// Null once the opener has its answer.
    std::shared_ptr<ArenaWeeklyRewardPopupParameters> parameters;
};

/// Three pages: the rank reached, the rewards, and a word on the next season.
class ArenaSeasonCompletePopup : public BasePopup {
private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("rankPage", rankPage);
        bind("rank", rankAchievedText);
        bind("rewards", rewardContainer);
        bind("gems", gems);
        bind("fragments", fragments);
        bind("card", cardRewardView);
        // The close button turns the page like the next button does; it closes the popup only from
        // the last page.
        bind.OnClick("close", &ArenaSeasonCompletePopup::AdvancePopup);
        bind.OnClick("next", &ArenaSeasonCompletePopup::OnNextButtonPressed);
    }

    void OnNextButtonPressed() {
        OnCallToActionClicked();
        AdvancePopup();
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        const auto parameters = GetParameters<ArenaSeasonCompletePopupParameters>();
        if (!parameters) return;
        // Starts again at the first page each time the popup is initialised, also after an earlier
        // showing that ran to the end.
        currentStep = 0;
        // Kept in a member because AdvancePopup needs the rank again for the later messages.
        rankReplacement = {{"rank", std::to_string(parameters->SeasonRank)}};
        SetTextForID(rankAchievedText, GetStringID("RankAchieved"), rankReplacement);
        SetTextForID(messageText, GetStringID("Message_1"), rankReplacement);
        SetActive(rankPage, true);
        SetActive(rewardContainer, false);

        const ArenaRewards& rewards = parameters->Rewards;
        gems->Show(rewards.Gems);
        fragments->Show(rewards.Frags);
        // Only the first card is shown, and the view is hidden when there is none, so front() is
        // never called on an empty list.
        SetActive(cardRewardView, !rewards.Cards.empty());
        if (!rewards.Cards.empty()) cardRewardView->Populate(rewards.Cards.front(), BattlePlayType::None);
    }

    void OnBackButtonPressed() override { AdvancePopup(); }

    // Moves on by one page. The first call sees step 0 and shows Message_2 with the rewards, the
    // second sees 1 and shows Message_3, and the third sees 2 and closes.
    void AdvancePopup() {
        const int step = currentStep++;
        if (step >= 2) return Close();
        SetTextForID(messageText, GetStringID(step == 0 ? "Message_2" : "Message_3"), rankReplacement);
        // Both later pages keep the rewards in view, so the second call repeats these switches
        // without effect.
        SetActive(rankPage, false);
        SetActive(rewardContainer, true);
        PlaySound(SoundId::ButtonClick);
    }

    Ref<Node> rankPage, rewardContainer;
    Ref<Label> rankAchievedText;
    Ref<ArenaRewardAmount> gems, fragments;
    Ref<CardView> cardRewardView;
    StringsReplacements rankReplacement;
    int currentStep = 0;
};

// Shows what entering a new week costs in stars and lets the player in. A player still in the
// arena tutorial gets other texts, an arrow and a cost of 0.
class NewArenaWeekPopup : public BasePopup {
private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("currentStars/amount", currentStarsNumberText);
        bind("cost/amount", arenaCostNumberText);
        bind("tutorialArrow", tutorialArrowObject);
        bind.OnClick("enter", &NewArenaWeekPopup::EnterArena);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        const bool inTutorial = !TutorialManager::Instance().IsArenaTutorialComplete();
        if (inTutorial) SetTextForID(titleText, GetStringID("Title_Tutorial"));
        SetTextForID(messageText, GetStringID(inTutorial ? "Message_Tutorial" : "Message"));
        SetActive(tutorialArrowObject, inTutorial);

        const ArenaManager& arena = ArenaManager::Instance();
        const int before = arena.GetStarsBeforeClaimingPrize();
        SetText(currentStarsNumberText, before);
        // The cost is the difference between the stars before the prize was claimed and those held
        // now: 1200 before and 1000 now shows 200. If the player now holds more, 0 is shown
        // instead of a negative number.
        SetText(arenaCostNumberText, inTutorial ? 0 : std::max(0, before - arena.StarCount()));
    }

    void EnterArena() {
        OnCallToActionClicked();
        const auto parameters = GetParameters<NewArenaWeekPopupParameters>();
        // The opener's callback runs while this popup is still open; Close follows it.
        if (parameters && parameters->OnArenaEnter) parameters->OnArenaEnter();
        Close();
    }

    Ref<Label> currentStarsNumberText, arenaCostNumberText;
    Ref<Node> tutorialArrowObject;
};

/// The five-day track of daily wins.
class PVPRewardPopup : public BasePopup {
private:
    static constexpr int MAX_DAYS_REWARDS = ArenaManager::DailyTrackDays;
    static constexpr const char* LOCK_ANIMATION_OFF = "Off";
    static constexpr const char* LOCK_ANIMATION_IDLE = "Idle";
    static constexpr const char* LOCK_ANIMATION_OPEN = "Open";
    static constexpr const char* CHEST_ANIMATION_IDLE = "ArenaChestIdle";
    static constexpr const char* CHEST_ANIMATION_OPEN = "ArenaChest";
    static constexpr const char* DAILY_REWARD_ANIMATION_ALREADY_WON = "ArenaDailyAlreadyWon";
    static constexpr const char* DAILY_REWARD_ANIMATION_IDLE = "ArenaDailyIdle";
    static constexpr const char* DAILY_REWARD_ANIMATION_WON = "ArenaDailyWon";
    static constexpr int Days = MAX_DAYS_REWARDS;

    // The nodes of one day on the track; days[0] is bound to the ids that begin with "day1".
    struct Day {
        Ref<Animator> Tile, Lock;
        Ref<Label> Number, Coins;
    };

    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        for (int i = 0; i < Days; ++i) {
            const std::string id = fmt::format("day{}", i + 1);
            bind(id, days[i].Tile);
            bind(id + "/lock", days[i].Lock);
            bind(id + "/number", days[i].Number);
            bind(id + "/coins", days[i].Coins);
        }
        bind("chest", chestAnimator);
        bind("gem", gemAwardImage);
        bind("card", cardAwardView);
        bind("battle", battleButton);
        bind.OnClick("close", Decline);
        bind.OnClick("battle", &PVPRewardPopup::GoToArena);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        const auto parameters = GetParameters<PVPRewardPopupParameters>();
        const bool isAward = parameters && parameters->IsAward;
        SetTextForID(messageText, GetStringID(isAward ? "Info_AwardEarned_Daily" : "Info_AwardPending"));
        // Has to come before the count is read, so that a finished track shows as a new one. It is
        // skipped for an award, since the fifth win brings the count to 5 and resetting it would
        // lose the day about to be unlocked.
        if (!isAward) RestartTrackIfOver();

        const int count = CurrentPlayer().GetUserFlag<int>(ArenaManager::PVPAwardCount);
        // The count already includes today's win, so that day is left locked for UnlockBox to
        // open. With a count of 3, two days show as won and the third is unlocked.
        ShowDays(isAward ? count - 1 : count);
        if (parameters) FillChest(*parameters);
        SetActive(battleButton, !isAward);
        // Turns the count into an index within the array: 3 gives 2, while 0 gives 0 and 7 gives
        // 4.
        if (isAward) UnlockBox(std::clamp(count, 1, Days) - 1);
    }

    void OnBackButtonPressed() override {
        BasePopup::OnBackButtonPressed();
        Decline();
    }

    static void Decline() { CurrentPlayer().SetDeclinedPopup("PVPAwards"); }

    // Sets the count back to 0 once all five days are won or ArenaManager reports the track as
    // broken. Otherwise the count stays.
    static void RestartTrackIfOver() {
        const bool isComplete = CurrentPlayer().GetUserFlag<int>(ArenaManager::PVPAwardCount) >= Days;
        if (isComplete || ArenaManager::Instance().IsDailyTrackBroken()) {
            CurrentPlayer().SetUserFlag(ArenaManager::PVPAwardCount, 0);
        }
    }

    void ShowDays(int alreadyWon) {
        const std::vector<int>& coins = ArenaManager::Instance().PVPDailyCoinRewards();
        for (int i = 0; i < Days; ++i) {
            SetTextForID(days[i].Number, GetStringID(fmt::format("Day{}", i + 1)));
            // Days beyond the end of the coin list show 0 instead of reading past it.
            SetText(days[i].Coins, i < std::ssize(coins) ? coins[i] : 0);
            days[i].Lock->Play(i < alreadyWon ? LOCK_ANIMATION_OFF : LOCK_ANIMATION_IDLE);
            days[i].Tile->Play(i < alreadyWon ? DAILY_REWARD_ANIMATION_ALREADY_WON : DAILY_REWARD_ANIMATION_IDLE);
        }
    }

    // Prepares the fifth day's prize. Gems take precedence when a card is given too, and with
    // neither both views are hidden. The text waits in nextStr until the chest has opened.
    void FillChest(const PVPRewardPopupParameters& award) {
        SetActive(gemAwardImage, award.Gems.has_value());
        SetActive(cardAwardView, !award.Gems && award.Card);
        if (award.Gems) {
            // The singular text is used for an amount of 1, the plural from 2 upwards.
            nextStr = Localized(GetStringID(*award.Gems > 1 ? "Info_AwardEarned_Gems" : "Info_AwardEarned_Gem"),
                                {{"amount", std::to_string(*award.Gems)}});
            SetPopupEventRewardParameters("Gems", *award.Gems);
        } else if (award.Card) {
            nextStr = Localized(GetStringID("Info_AwardEarned_Card"));
            cardAwardView->Populate(award.Card, BattlePlayType::None);
            SetPopupEventRewardParameters(award.Card->CardName() + " Card", 1);
        }
    }

    // Plays the unlocking of the day just won. Days one to four end with the tile; the fifth goes
    // on to open the chest and show its message.
    Routine UnlockBox(int awardIndex) {
        co_await Delay(Seconds(0.5));
        const Day day = days[awardIndex];
        day.Lock->Play(LOCK_ANIMATION_OPEN);
        day.Tile->Play(DAILY_REWARD_ANIMATION_WON);
        if (awardIndex < Days - 1) co_return;
        co_await NextFrame();
        // Waits for the longer of the two animations, so the chest does not open while the lock or
        // the tile is still moving. The lengths come from the current states, which are read a
        // frame after Play.
        co_await Delay(Seconds(std::max(day.Lock->CurrentState().Length(), day.Tile->CurrentState().Length())));
        chestAnimator->Play(CHEST_ANIMATION_OPEN);
        co_await NextFrame();
        co_await Delay(Seconds(chestAnimator->CurrentState().Length()));
        // Replaces the daily message only now, so the text does not give the prize away before the
        // chest is open.
        SetText(messageText, nextStr);
    }

    void GoToArena() {
        OnCallToActionClicked();
        // Leaving for the arena also marks the popup as declined, as the close and back buttons
        // do.
        Decline();
        Close();
        UI().ActivateGUIWithInternet(ArenaScreenParameters::GUIName, false, {}, FlowModeEnter::DISABLE_OTHERS);
    }

    std::array<Day, Days> days;
    Ref<Animator> chestAnimator;
    Ref<Node> gemAwardImage, battleButton;
    Ref<CardView> cardAwardView;
    /// Shown once the chest has opened.
    std::string nextStr;
};

REGISTER_COMPONENT(ArenaWeeklyRewardPopup);
REGISTER_COMPONENT(ArenaSeasonCompletePopup);
REGISTER_COMPONENT(NewArenaWeekPopup);
REGISTER_COMPONENT(PVPRewardPopup);

}  // namespace Halvery::Vantrel::Screens
