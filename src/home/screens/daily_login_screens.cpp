/*
 * Runs the daily reward from the home screen button to the claimed prize. DailyLoginRewardsManager
 * holds the shared state, which is the cauldron state, the streak day and the remaining time; the
 * button, the popup and its day tiles read it and redraw on its events. The button opens the
 * popup, which builds a tile for each configured day, and a claim there opens a reward or error
 * popup whose callback closes the daily popup too. A first-time tutorial is woven into that path:
 * its steps advance by dialogue, by the claim click and by the reward popup.
 */
#include "app/analytics/analytics_manager.hpp"
#include "app/audio/sound_id.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "app/notifications/game_notifications_manager.hpp"
#include "app/screens/currency_reward_popup.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/screens/card_reward_popup_parameters.hpp"
#include "engine/core/text.hpp"
#include "engine/scene/template.hpp"
#include "framework/utility/utility.hpp"
#include "home/daily_login/daily_login_rewards_manager.hpp"
#include "home/tutorial/tutorial_highlight_element.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"
#include "home/views/level_locking.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel {
namespace {

using CauldronState = DailyLoginRewardsCauldronState;

constexpr char PopupGUIName[] = "DailyLoginRewardsPopup";

DailyLoginRewardsManager& DailyRewards() {
    return DailyLoginRewardsManager::Instance();
}

bool IsCharging() {
    return DailyRewards().CauldronState() == CauldronState::Charging;
}

std::string Countdown(int seconds) {
    return Utility::SecondsToColonString(seconds, false);
}

// Sends nothing while there are no rewards, because the event needs the configuration of the
// current day. Streak days count from 1 and the list from 0, so day 3 reads entry 2.
void ReportAction(const std::string& action) {
    const auto& rewards = DailyRewards();
    if (!rewards.HasRewards()) return;
    const int day = rewards.CurrentStreakDay();
    Analytics().SendDailyLoginEvent(rewards.CauldronState(), action, day, day,
                                    rewards.GetDailyLoginRewardsConfig().DayRewardConfigs.at(day - 1),
                                    rewards.ConsecutiveCompletions());
}

// Coins with an amount of 100 use the key ShopItemCurrencyData_Coins_Plural, and with 0 or 1 the
// Singular key. An amount that could not be parsed arrives empty and gives only the currency's
// name, from UI_Coins.
std::string DescribeCurrency(const std::string& currency, std::optional<int> amount) {
    if (!amount) return Localized("UI_" + currency);
    return Localized(fmt::format("ShopItemCurrencyData_{}_{}", currency, *amount < 2 ? "Singular" : "Plural"),
                     {{"amount", std::to_string(*amount)}});
}

// Turns the rarity into the metal the player sees. Rare with an amount of 3 looks up the name for
// Gold and puts it with the 3 into the plural text; an amount of 1 gives the Gold name alone. An
// unknown rarity or an empty amount falls back to the general UI_UpgradeBoost name.
std::string DescribeUpgradeCards(const std::string& rarity, std::optional<int> amount) {
    const OrderedMap<std::string, std::string> metals{
        {"Common", "Bronze"}, {"Uncommon", "Silver"}, {"Rare", "Gold"}, {"Diamond", "Diamond"}, {"Onyx", "Onyx"}};
    const std::string* metal = amount ? metals.Find(rarity) : nullptr;
    const std::string name = Localized(metal ? "UI_DailyLoginRewards_DayReward_" + *metal : "UI_UpgradeBoost");
    if (amount.value_or(0) < 2) return name;
    return Localized("UI_DailyLoginRewards_DayReward_UpgradeRewardDisplayText_Plural",
                     {{"quantity", std::to_string(*amount)}, {"rarity", name}});
}

}  // namespace

/// The home screen's button for the daily reward.
class DailyLoginRewardsCauldron : public BaseComponent {
    void Bind(Binder& bind) override {
        bind.Self(ctaButton);
        bind("wait", waitTimerText);
        bind("claimable", claimTextContainer);
        bind("bubbling", slimeDecoration);
        bind("expires", resetTimerText);
    }

    void Awake() override {
        DailyRewards().CauldronStateChanged.Subscribe(this, &DailyLoginRewardsCauldron::UpdateCauldronUI);
        DailyRewards().TimerChanged.Subscribe(this, &DailyLoginRewardsCauldron::ShowTime);
        ctaButton->OnClick.Subscribe(this, &DailyLoginRewardsCauldron::Open);
    }

    void OnEnable() override { UpdateCauldronUI(DailyRewards().CauldronState()); }

    void UpdateCauldronUI(CauldronState state) {
        SetActive(waitTimerText, state == CauldronState::Charging);
        // A padlock sits on it below the unlock level, and nothing there can be claimed yet.
        SetActive(claimTextContainer, state != CauldronState::Charging && !IsLocked());
        SetActive(slimeDecoration, state != CauldronState::Charging);
        SetActive(resetTimerText, state == CauldronState::ReadyTimer);
        // Fills the label just shown, which would otherwise keep its old text until the next
        // TimerChanged. ShowTime takes the state from the manager, not from the argument above, so
        // both must agree by the time the event is raised.
        ShowTime(DailyRewards().TimeRemaining());
    }

    // The same seconds mean two things: the wait until a reward while charging, and the time left
    // to claim it in ReadyTimer. In other states neither label is written.
    void ShowTime(int seconds) {
        if (IsCharging()) {
            SetText(waitTimerText, Countdown(seconds));
        } else if (DailyRewards().CauldronState() == CauldronState::ReadyTimer) {
            SetTextForID(resetTimerText, "UI_DailyLoginRewardsDayCauldron_ExpiresInText",
                         {{"timer", Countdown(seconds)}});
        }
    }

    // The player unlocks the button on reaching the level: with an unlock level of 5, level 4 is
    // locked and level 5 is not.
    static bool IsLocked() { return CurrentPlayer().Level < GameSettings().DailyLoginRewardsUnlockLevel; }

    void Open() {
        if (IsLocked())
            return ShowLevelLocking(GameSettings().DailyLoginRewardsUnlockLevel, "UI_QuorvelRewardsScreen_Title");
        UI().ActivateGUI(PopupGUIName);
        ReportAction("LobbyClick");
    }

    Ref<Button> ctaButton;
    Ref<Label> waitTimerText, resetTimerText;
    Ref<Node> claimTextContainer, slimeDecoration;
};

/// The tile of one day of the track.
class DailyLoginRewardsDayReward : public BaseComponent {
public:
    void Initialize(DailyLoginRewardsDayConfig config) {
        day = std::move(config);
        SetTextForID(rewardDayText, "UI_DailyLoginRewardsDayReward_DayText", {{"day", std::to_string(day.Day)}});
        // The amount is hidden for 1 and for text that is not a number, as both come out as 1;
        // "250" is shown.
        SetActive(amountText, ParseInt(day.RewardAmount).value_or(1) != 1);
        SetText(amountText, day.RewardAmount);
        SetText(detailsText, GetRewardDetailsText());
        Refresh();
        DailyRewards().TimerChanged.Subscribe(this, &DailyLoginRewardsDayReward::ShowTime);
    }

    // Sorts the tile by its distance from the streak day. With streak day 3, days 1 and 2 are
    // claimed, day 4 and later get the overlay, and only day 3 depends on the cauldron state.
    void Refresh() {
        const int streakDay = DailyRewards().CurrentStreakDay();
        const CauldronState state = DailyRewards().CauldronState();
        const bool claimed = day.Day < streakDay;
        const bool claimable = day.Day == streakDay && state != CauldronState::Charging;
        // Charging counts as timed too, so the current day's tile shows a countdown both while it
        // waits and while a claim can expire. The claimable flag then picks the matching
        // description, and both flags together leave the active decoration to a claim that is
        // running out.
        const bool timed = day.Day == streakDay && state != CauldronState::ReadyNoTimer;

        SetColor(backgroundImage, claimed     ? backgroundColorClaimed
                                  : claimable ? backgroundColorActive
                                              : backgroundColorDefault);
        SetActive(checkMark, claimed);
        SetActive(overlay, day.Day > streakDay);
        SetActive(activeDecoration, claimable && timed);
        SetActive(timerContainer, timed);
        SetActive(detailsText, !timed);
        SetActive(particles, day.Day <= streakDay);
        if (const Sprite picture = Sprite::Find(claimed ? day.ClaimedAsset : day.ReadyToClaimAsset))
            SetSprite(rewardImage, picture);
        if (!timed) return;
        SetTextForID(timerDescriptionText, claimable ? "UI_DailyLoginRewardsDayReward_Timer_ResetText"
                                                     : "UI_DailyLoginRewardsDayReward_Timer_ClaimText");
        ShowTime(DailyRewards().TimeRemaining());
    }

    std::string GetRewardDetailsText() const {
        const auto amount = ParseInt(day.RewardAmount);
        if (day.RewardType == "Coins" || day.RewardType == "Gems") return DescribeCurrency(day.RewardType, amount);
        if (day.RewardType == "UpgradeCard") return DescribeUpgradeCards(day.RewardName, amount);
        if (day.RewardType == "Card") return Localized("UI_Card");
        if (day.RewardType == "CardPack") return Localized("UI_DailyLoginRewards_DayReward_CardPackDisplayName");
        return {};
    }

private:
    void Bind(Binder& bind) override {
        bind("reward", rewardImage);
        bind("plate", backgroundImage);
        bind("day", rewardDayText);
        bind("amount", amountText);
        bind("details", detailsText);
        bind("claimed", checkMark);
        bind("overlay", overlay);
        bind("particles", particles);
        bind("active", activeDecoration);
        bind("timer", timerContainer);
        bind("timerDescription", timerDescriptionText);
        bind("timerText", timerText);
        bind.Attribute("backgroundColorClaimed", backgroundColorClaimed);
        bind.Attribute("backgroundColorActive", backgroundColorActive);
        bind.Attribute("backgroundColorDefault", backgroundColorDefault);
    }

    void ShowTime(int seconds) {
        // TimerChanged reaches each tile, and the check leaves the work to the one whose timer
        // Refresh has switched on.
        if (timerContainer->ActiveSelf()) SetText(timerText, Countdown(seconds));
    }

    Ref<Image> rewardImage, backgroundImage;
    Ref<Label> rewardDayText, amountText, detailsText, timerDescriptionText, timerText;
    Ref<Node> checkMark, overlay, particles, activeDecoration, timerContainer;
    Color backgroundColorClaimed, backgroundColorActive, backgroundColorDefault;
    DailyLoginRewardsDayConfig day;
};

// The popup stays open behind the reward or error popup it raises and closes when that one is
// done, so the tiles and the tutorial flag live until then.
class DailyLoginRewardsPopup : public Screen {
    static constexpr int DaysInTopRow = 4;

    // The values are the stored tutorial steps, so their order must match the dialogue numbers:
    // Welcome is 0 and shows DailyLoginRewardsTutorial_1.
    enum TutorialSteps { Welcome, Track, Claim, ComeBack, TakeReward, Finish };

    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("claim", ctaButton);
        bind("claim", claimButtonHighlightElement);
        bind("message", messageText);
        bind("topRow", topRow);
        bind("bottomRow", bottomRow);
        bind.Attribute("dayRewardTemplate", dayRewardTemplate);
        bind.OnClick("claim", &DailyLoginRewardsPopup::OnClaimClicked);
        bind.OnClick("close", &DailyLoginRewardsPopup::OnBackButtonPressed);
    }

    void OnTamberUIInit() override {
        DailyRewards().CauldronStateChanged.Subscribe(this, &DailyLoginRewardsPopup::Refresh);
        for (const auto& day : DailyRewards().GetDailyLoginRewardsConfig().DayRewardConfigs) {
            const Ref<Node>& row = std::ssize(dayRewards) < DaysInTopRow ? topRow : bottomRow;
            Node& place = dayRewardTemplate.Instantiate(row.Get());
            dayRewards.emplace_back(place.GetComponentInChildren<DailyLoginRewardsDayReward>());
            dayRewards.back()->Initialize(day);
        }
        Refresh();
        // The tutorial can only be left by claiming.
        tutorialActive =
            TutorialManager::Instance().DailyRewardsTutorialCurrentStep() == Welcome && ctaButton->Interactable();
        if (tutorialActive) ProgressNextStep();
        ReportAction("View");
    }

    // The manager outlives the popup, so the subscription has to end here or later state changes
    // would still redraw it.
    void OnExit() override { DailyRewards().CauldronStateChanged.Unsubscribe(this); }

    void OnBackButtonPressed() override {
        if (tutorialActive) return;
        ReportAction("ClickClose");
        Close();
    }

    void Refresh() {
        const auto& config = DailyRewards().GetDailyLoginRewardsConfig();
        SetTextForID(messageText, IsCharging() ? config.ClaimedText1 : config.ReadyToClaimText1);
        ctaButton->SetInteractable(!IsCharging() && DailyRewards().HasRewards());
        for (const auto& tile : dayRewards) tile->Refresh();
    }

    void Close() {
        if (tutorialActive) FinishTutorial();
        Deactivate();
    }

    // For popups that keep the callback and may call it after this one is gone, which is why it is
    // wrapped in WhileAlive.
    Action Closer() {
        return WhileAlive([this] { Close(); });
    }

    void OnClaimClicked() {
        PlaySound(SoundId::ButtonClick);
        if (IsCharging()) {
            ReportAction("ClickOkay");
            return Close();
        }
        ReportAction("ClickClaim");
        if (const auto result = DailyRewards().ClaimReward(); result.ClaimSuccess) {
            ShowClaimRewardUI(result);
            GameNotificationsManager::CheckPermissions();
        } else {
            ShowClaimError();
        }
        // Runs after the reward or error popup is up, on both outcomes. The Claim step has stored
        // ComeBack by now, and the step after that looks for an open CurrencyRewardPopup.
        if (tutorialActive) ProgressNextStep();
    }

    void ShowClaimError() {
        ConfirmationPopupParameters popup;
        popup.Title = Localized("UI_DailyLoginRewards_ClaimError_Title");
        popup.Message =
            Localized("UI_DailyLoginRewards_ClaimError_Message", {{"email", GameSettings().SupportData.Email}});
        popup.ForceConfirmation = true;
        popup.ConfirmButtonText = Localized("UI_Common_Ok");
        // Either answer closes the daily popup too, so a failed claim has to be tried again from
        // the home screen button.
        popup.OnConfirm = popup.OnCancel = Closer();
        UI().ActivateGUI("ConfirmationPopup", popup);
    }

    void ShowClaimRewardUI(const DailyLoginRewardsClaimResult& result) {
        const auto& day = result.RewardDayConfig;
        const int amount = ParseInt(day.RewardAmount).value_or(0);
        const auto announce = [this](BasePopupParameters& popup) {
            popup.Title = Localized("UI_DailyLoginRewards_ClaimPopup_Title");
            popup.Message = Localized("UI_DailyLoginRewards_ClaimPopup_Message");
            popup.Completed = Closer();
        };

        if (day.RewardType == "CardPack") {
            ShopManager::Instance().ShowRevealPackPopup(result.CardPackWinnings, result.CardPackItem, false, Closer());
        } else if (day.RewardType == "Coins" || day.RewardType == "Gems") {
            CurrencyRewardPopupParameters popup;
            announce(popup);
            popup.Button = Localized("UI_Common_Ok");
            popup.RewardType = day.RewardType == "Coins" ? "coin" : "gem";
            popup.RewardAmount = amount;
            popup.TutorialActive = tutorialActive;
            UI().ActivateGUI(CurrencyRewardPopup::GUIName, popup);
        } else {
            // Takes Card and any type not named above; all but UpgradeCard are built by MakeCard
            // from the reward name.
            const bool isUpgrade = day.RewardType == "UpgradeCard";
            CardRewardPopupParameters popup;
            announce(popup);
            if (isUpgrade && amount > 1) {
                popup.Message = Localized("UI_DailyLoginRewards_ClaimPopup_MessageWithQuantity",
                                          {{"quantity", std::to_string(amount)}});
            }
            popup.RewardType = day.RewardType;
            popup.RewardAmount = amount;
            popup.RewardCard =
                isUpgrade ? std::make_shared<UpgradeAlchemyCard>(day.RewardName) : MakeCard(day.RewardName);
            UI().ActivateGUI("CardRewardPopup", popup);
        }
    }

    // Shows the stored step and then stores the next one: a stored 2, which is Claim, shows
    // dialogue 3 and becomes 3. Welcome, Track and ComeBack move on through the dialogue's
    // callback, Claim through OnClaimClicked, and TakeReward through the end of the reward popup,
    // where Close finishes the tutorial.
    void ProgressNextStep() {
        auto& tutorials = TutorialManager::Instance();
        const int step = tutorials.DailyRewardsTutorialCurrentStep();
        const auto* rewardPopup = UI().GetActiveGUIComponent<CurrencyRewardPopup>(CurrencyRewardPopup::GUIName);
        // TakeReward needs the button of a currency popup. A card, a pack or a failed claim opens
        // another popup, so the tutorial ends there.
        if (step >= Finish || (step == TakeReward && !rewardPopup)) return FinishTutorial();

        TutorialMessage message{.DialogueID = fmt::format("DailyLoginRewardsTutorial_{}", step + 1),
                                .ContinueCallback = WhileAlive([this] { ProgressNextStep(); }),
                                .CharacterVerticalPosition = CharacterVerticalPosition::Up};
        const auto pointAt = [&message](const TutorialHighlightElement& element) {
            message.HighlightObjectsList = {element.GetNode()};
            message.ArrowPosition = element.ArrowPosition();
            // With the callback cleared, the dialogue does not lead on by itself: the player has
            // to press the highlighted button.
            message.ContinueCallback = {};
        };

        if (step == Welcome) PlaySound(SoundId::PoofAppear);
        if (step == Track && !dayRewards.empty()) message.HighlightObjectsList = {dayRewards.front()->GetNode()};
        if (step >= Claim) {
            TutorialScreen::RestoreHighlightedObjects();
            message.DialogueType = TutorialDialogueType::Slim;
            message.DialogueVerticalPosition =
                step == Claim ? DialogueVerticalPosition::High : DialogueVerticalPosition::Top;
        }
        if (step == Claim) pointAt(*claimButtonHighlightElement);
        if (step == TakeReward) {
            pointAt(*rewardPopup->ButtonTutorial());
            message.ArrowOrientation = ArrowOrientation::Right;
        }
        TutorialScreen::Show(std::move(message));
        tutorials.SetDailyRewardsTutorialCurrentStep(step + 1);
    }

    // Clearing the flag makes the back button work again and keeps Close from finishing the
    // tutorial a second time.
    void FinishTutorial() {
        tutorialActive = false;
        TutorialScreen::Hide();
        TutorialManager::Instance().SetDailyRewardsTutorialCurrentStep(TutorialManager::FTUEStepsCompleted);
    }

    Ref<Button> ctaButton;
    Ref<TutorialHighlightElement> claimButtonHighlightElement;
    Ref<Label> messageText;
    Ref<Node> topRow, bottomRow;
    Template dayRewardTemplate;
    std::vector<Ref<DailyLoginRewardsDayReward>> dayRewards;
    // True from the first dialogue until FinishTutorial. Only a popup opened at the Welcome step
    // with a claim ready sets it.
    bool tutorialActive = false;
};

REGISTER_COMPONENT(DailyLoginRewardsCauldron);
REGISTER_COMPONENT(DailyLoginRewardsDayReward);
REGISTER_COMPONENT(DailyLoginRewardsPopup);

}  // namespace Halvery::Vantrel
