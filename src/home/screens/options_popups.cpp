/*
 * Runs four pieces of player-facing UI: the options popup with its privacy page, the tracking
 * consent popup and the rating popup. In each, Bind connects named nodes and click handlers to
 * members, and the remaining methods rely on those members being set. The options popup fills its
 * widgets from the current player, passes toggle changes straight to the audio manager and saves
 * the game on exit. Its sign-in button depends on account information that arrives later, first
 * through a coroutine and then through a subscription. The consent popup hands its answer to
 * callbacks in its parameters, while the rating popup records its answer in preferences or on the
 * player.
 */
#include "accounts/account_manager.hpp"
#include "accounts/auth_analytics_helper.hpp"
#include "accounts/legacy_auth_helper.hpp"
#include "accounts/legacy_login_manager.hpp"
#include "accounts/login_rewards_manager.hpp"
#include "accounts/screens/migration_popup_parameters.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "app/audio/audio_manager.hpp"
#include "app/config/app_info.hpp"
#include "app/config/build_spec.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "engine/platform/browser.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/preferences.hpp"
#include "framework/popups/base_popup.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/popups/processing_popup.hpp"
#include "framework/widgets/tab.hpp"
#include "home/options/base_options_popup.hpp"
#include "home/screens/tracking_consent_popup_parameters.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

// Serves both as the name by which the popup is closed and as its name in tab-click events, so a
// change affects both.
constexpr char OptionsGUIName[] = "OptionsPopup";

}  // namespace

/// The second page of the options.
class PrivacyOptionsView : public BaseComponent {
public:
    // Runs when the options open and again after an opt-out. It derives the message and the button
    // from the player's flag each time, so repeating it does no harm.
    void Init() {
        const bool optedOut = CurrentPlayer().HasOptedOutTracking;
        SetTextForID(optOutMessage, optedOut ? "Privacy_OptOutDoneMessage" : "Privacy_OptOutMessage");
        SetActive(optOutButton, !optedOut);
    }

private:
    void Bind(Binder& bind) override {
        bind("optOutMessage", optOutMessage);
        bind("optOut", optOutButton);
        bind.OnClick("optOut", &PrivacyOptionsView::AskToOptOut);
        bind.OnClick("policy", [] { AnalyticsManager::Instance().ShowPrivacyPage(); });
        bind.OnClick("deleteAccount", [] {
            UI().DeactivateGUI(OptionsGUIName);
            UI().ActivateGUI("AccountDeletionPopup");
        });
    }

    // Opens a question and changes nothing itself; tracking stops when the player confirms. The
    // highlight is put on Cancel rather than on the confirming button.
    void AskToOptOut() {
        ConfirmationPopupParameters question;
        question.Title = Localized("Privacy_OptOut");
        question.Message = Localized("Privacy_OptOutConfirm");
        question.HighlightButton = HighlightButton::Cancel;
        // The handler may run after the page is gone, so the part that uses the page is wrapped in
        // WhileAlive. The opt-out itself needs nothing from the page.
        question.OnConfirm = [refresh = WhileAlive([this] { Init(); })] {
            Analytics().OptOut();
            // Has to follow OptOut, because Init reads the opt-out flag and would otherwise draw
            // the old state.
            refresh();
        };
        UI().ActivateGUI("ConfirmationPopup", question);
    }

    Ref<Label> optOutMessage;
    Ref<Node> optOutButton;
};

class OptionsPopup : public BaseOptionsPopup {
    using LocationContext = AuthAnalyticsHelper::AuthLocationContext;

    void Bind(Binder& bind) override {
        BaseOptionsPopup::Bind(bind);
        bind("optionsTab", optionsTab);
        bind("privacyTab", privacyTab);
        bind("privacyPage", privacyView);
        bind("music", musicToggle);
        bind("sound", soundToggle);
        bind("version", versionText);
        bind("contact", contactUsButton);
        bind("sync", syncButton);
        bind("sync/label", syncLabel);
        bind("sync/icon", syncIcon);
        bind("sync/background", syncBackground);
        bind("loginReward", loginRewardBadge);
        bind("loginRewardText", loginRewardText);
        bind("coin", coinImage);
        bind("gem", gemImage);
        bind("migrate", migrateButton);
        bind("debug", debugButton);
        // These sprites come from the layout's attributes; RefreshSignInButton swaps them as the
        // button's background.
        bind.Attribute("signedInSprite", signedInSprite);
        bind.Attribute("signedOutSprite", signedOutSprite);
        bind.OnClick("close", &OptionsPopup::OnBackButtonPressed);
        bind.OnClick("contact", [] { PlayerDataManager::Instance().ContactCustomerSupport(); });
        bind.OnClick("sync", &OptionsPopup::ToggleSignIn);
        // A transfer replaces the player, whose settings this popup would go on showing.
        bind.OnClick("migrate", [] {
            UI().DeactivateGUI(OptionsGUIName);
            UI().ActivateGUI(MigrationPopupParameters::GUIName);
        });
    }

    void OnTamberUIInit() override {
        BaseOptionsPopup::OnTamberUIInit();
        const Player& player = CurrentPlayer();
        // The toggles take the stored values silently and before the subscriptions below, so that
        // opening the popup does not count as the player switching music or sound.
        musicToggle->SetIsOnWithoutNotify(player.MusicOn);
        soundToggle->SetIsOnWithoutNotify(player.SoundOn);
        musicToggle->OnValueChanged.Subscribe(this, [](bool on) { AudioManager::Instance().ToggleMusic(on); });
        soundToggle->OnValueChanged.Subscribe(this, [](bool on) { AudioManager::Instance().ToggleSound(on); });

        SetText(versionText, BuildSpec::Version() + " " + AppInfo::EnvironmentString());
        // A player who has not paid sees the contact button only while the game settings open it
        // to everyone.
        SetActive(contactUsButton, GameSettings().ContactUsVisibleForEveryone || player.IsPaying);
        SetActive(syncButton, !AccountManager::IsLinkingDisabled());
        // Not awaited, so the rest of the setup goes on without the account information.
        FollowAccount();
        SetActive(migrateButton, Constants::IsMigrationPromptEnabled());
        SetActive(debugButton, false);
        privacyView->Init();
        optionsTab->OnShowCallback = [](Tab&) { ReportTab("Options"); };
        privacyTab->OnShowCallback = [](Tab&) { ReportTab("Privacy"); };
    }

    // Sets the place that authentication analytics refer to while this popup is open. OnExit puts
    // it back to None, so that later sign-ins are not counted as started here.
    void OnEnter() override { AuthAnalyticsHelper::SetLocationContext(LocationContext::OptionPopup); }

    void OnExit() override {
        BaseOptionsPopup::OnExit();
        AuthAnalyticsHelper::SetLocationContext(LocationContext::None);
        // Quitting does not save, so a choice made just before would be lost.
        PlayerDataManager::Instance().SaveGame();
    }

    static void ReportTab(const char* tab) { Analytics().SendPopupEvent("PopupTabClick", OptionsGUIName, {}, 0, tab); }

    // Draws the sign-in button once from the fetched account information, then redraws it whenever
    // the manager announces new information.
    Task<> FollowAccount() {
        // Taken before the wait, because afterwards the popup may already be destroyed and could
        // not be asked.
        const auto closed = CancellationToken::OnDestroy(*this);
        const auto accountInfo = co_await AccountManager::Instance().GetAccountInfo();
        // Ends the coroutine here if the popup was destroyed during the wait, before any member is
        // touched.
        closed.ThrowIfCancelled();
        RefreshSignInButton(accountInfo);
        AccountManager::Instance().AccountInfoCached.Subscribe(this, &OptionsPopup::RefreshSignInButton);
    }

    // Signed in means that a legacy provider is linked, not merely that account information
    // exists. In that case the icon is hidden, the label offers to log out and the signed-in
    // background is used.
    void RefreshSignInButton(const std::optional<Authentication::AccountInfo>& accountInfo) {
        const bool signedIn = LegacyAuthHelper::HasLegacyAuthProvider(accountInfo);
        SetActive(syncIcon, !signedIn);
        SetTextForID(syncLabel, signedIn ? "Options_LogOut" : "Options_LogIn");
        SetSprite(syncBackground, signedIn ? signedInSprite : signedOutSprite);
        RefreshLoginReward();
    }

    // Also called directly by ToggleSignIn. With no reward available, the badge is hidden and the
    // text and pictures stay as they were.
    void RefreshLoginReward() {
        const bool available = LegacyLoginManager::Instance().HasAvailableFirstTimeLoginReward();
        SetActive(loginRewardBadge, available);
        if (!available) return;
        const auto& rewards = LoginRewardsManager::Instance();
        const std::string type = rewards.RewardType();
        if (type != "coin" && type != "gem")
            Log::Error("[OptionsPopup] Cannot get image from reward type - Type[{}]", type);
        SetTextForID(loginRewardText, "UI_OptionsPopup_LoginReward",
                     {{"amount", std::to_string(rewards.RewardAmount())}});
        // The gem is the fallback: a type such as "card" logs the error above, hides the coin and
        // shows the gem.
        SetActive(coinImage, type == "coin");
        SetActive(gemImage, type != "coin");
    }

    // One call either links or unlinks, depending on the current state. The waiting popup and the
    // disabled button keep a second tap from starting another change while the first is under way.
    Task<> ToggleSignIn() {
        ProcessingPopup::ShowWaiting();
        syncButton->SetInteractable(false);
        co_await LegacyAuthHelper::LinkOrUnlinkLegacyAuthProvider();
        ProcessingPopup::Hide();
        syncButton->SetInteractable(true);
        // The reward is granted after the account information has changed.
        RefreshLoginReward();
    }

    Ref<Tab> optionsTab, privacyTab;
    Ref<PrivacyOptionsView> privacyView;
    Ref<Toggle> musicToggle, soundToggle;
    Ref<Button> syncButton;
    Ref<Image> syncBackground;
    Ref<Label> versionText, syncLabel, loginRewardText;
    Ref<Node> contactUsButton, syncIcon, loginRewardBadge, coinImage, gemImage, migrateButton, debugButton;
    Sprite signedInSprite, signedOutSprite;
};

class TrackingConsentPopup : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind.OnClick("accept", [this] {
            OnCallToActionClicked();
            Answer(&TrackingConsentParameters::OnAccept);
        });
        bind.OnClick("deny", [this] { Answer(&TrackingConsentParameters::OnDeny); });
    }

    bool SendPopupEvents() const override { return true; }

    // Takes a pointer to a member so that both buttons share one path: deny passes OnDeny, accept
    // passes OnAccept. The callback runs before the popup is deactivated.
    void Answer(Action TrackingConsentParameters::* callback) {
        const auto parameters = GetParameters<TrackingConsentParameters>();
        // Missing parameters or an empty callback are skipped, and the popup still closes.
        if (parameters && (*parameters).*callback) ((*parameters).*callback)();
        Deactivate();
    }
};

// Keeps its three answers in different places: a refusal and a rating become preferences on the
// device, while "later" is noted on the player.
class RateUsPopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind.OnClick("no", [this] {
            Remember("OptedOutRating");
            Close();
        });
        bind.OnClick("later", [this] {
            CurrentPlayer().SetDeclinedPopup("RateLater");
            Close();
        });
        bind.OnClick("rate", [this] {
            OnCallToActionClicked();
            RateApp();
            Close();
        });
    }

    // The name is the key and 1 is just a mark that it was set. Saving at once means the mark does
    // not wait for some later save.
    static void Remember(std::string_view preference) {
        Prefs().SetInt(preference, 1);
        Prefs().Save();
    }

    static void RateApp() {
        // The version string is itself the key, so a mark made under "1.2" says nothing about
        // "1.3". It is written before the link is opened, since that can take the player out of
        // the app.
        Remember(Device().AppVersion);
        if (Device().Platform == RuntimePlatform::Android) OpenUrl("market://details?id=" + Device().AppIdentifier);
    }
};

REGISTER_COMPONENT(PrivacyOptionsView);
REGISTER_COMPONENT(OptionsPopup);
REGISTER_COMPONENT(TrackingConsentPopup);
REGISTER_COMPONENT(RateUsPopup);

}  // namespace Halvery::Vantrel
