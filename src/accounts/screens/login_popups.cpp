/*
 * Implements the popups around signing in: a retry popup that can offer a provider sign-in, a
 * notice about a deleted or suspended account, and an offer to link the platform's account for a
 * reward. They read their parameters on initialisation, and the first two report back through
 * callbacks held in them. The sign-in handlers are coroutines that disable their button while they
 * wait and close the popup only on success. The contact link in the linking offer is a small
 * component of its own that raises an event.
 */
#include "accounts/account_manager.hpp"
#include "accounts/auth_analytics_helper.hpp"
#include "accounts/legacy_login_manager.hpp"
#include "accounts/screens/account_login_popup_parameters.hpp"
#include "accounts/screens/invalid_account_popup_parameters.hpp"
#include "accounts/screens/login_retry_popup_parameters.hpp"
#include "app/startup/app_manager.hpp"
#include "engine/input/pointer.hpp"
#include "framework/popups/processing_popup.hpp"
#include "framework/popups/retry_popup.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

/// The retry popup of the start-up login, which can offer a new sign-in with the platform instead.
class LoginRetryPopup : public RetryPopup {
public:
    using Parameters = LoginRetryPopupParameters;
    static constexpr const char* GUIName = Parameters::GUIName;

private:
    void Bind(Binder& bind) override {
        RetryPopup::Bind(bind);
        bind("retry", retryButton);
        bind("providerLogin", providerButton);
        bind.OnClick("providerLogin", &LoginRetryPopup::LoginWithAuthProvider);
    }

    void OnTamberUIInit() override {
        RetryPopup::OnTamberUIInit();
        // Parameters that are missing leave the present ones in place, so the pointer is never
        // null.
        if (const auto given = GetParameters<Parameters>()) parameters = given;
        SetActive(retryButton, !parameters->HideRetryButton);
        SetActive(providerButton, parameters->IncludeAuthProviderLoginButton);
        SetText(providerButton->Caption(), parameters->LoginButtonText.value_or(Localized("Auth_Reconnect")));
    }

    void DeactivateSelf() override { UI().DeactivateGUI(GUIName); }

    // A failed sign-in leaves the popup open with its button enabled again, so it can be repeated.
    // On success the popup closes first, and only then is the opener told.
    Task<> LoginWithAuthProvider() {
        // Held in a local so that both callbacks survive the wait, even if the popup is given
        // other parameters meanwhile.
        const auto attempt = parameters;
        if (!attempt->DoProviderLogin) co_return;
        // A second press during the wait would start another sign-in.
        providerButton->SetInteractable(false);
        const bool loggedIn = co_await attempt->DoProviderLogin();
        providerButton->SetInteractable(true);
        if (!loggedIn) co_return;
        DeactivateSelf();
        if (attempt->ProviderLoginSucceeded) attempt->ProviderLoginSucceeded();
    }

    Ref<Button> retryButton;
    Ref<Button> providerButton;
    std::shared_ptr<Parameters> parameters = std::make_shared<Parameters>();
};

/// Tells of a suspended or deleted account. Only its buttons lead on, so its opener always gets an answer.
class InvalidAccountPopup : public BasePopup {
public:
    using Parameters = InvalidAccountPopupParameters;
    static constexpr const char* GUIName = Parameters::GUIName;

private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("contactUs", contactUsButton);
        bind.OnClick("contactUs", [this] { Answer(parameters->OnContactUs); });
        bind.OnClick("newGame", [this] { Answer(parameters->OnNewGame); });
        bind.OnClick("quit", [] { AppManager::CloseGame(); });
    }

    void OnTamberUIInit() override {
        if (const auto given = GetParameters<Parameters>()) parameters = given;
        const bool isSuspended = parameters->InvalidReason == InvalidReason::Suspended;
        // A value outside the two known reasons leaves the texts and the contact button untouched.
        if (!isSuspended && parameters->InvalidReason != InvalidReason::Deleted) return;
        SetTextForID(titleText, GetStringID(isSuspended ? "Title_AccountSuspended" : "Title_AccountDeleted"));
        SetTextForID(messageText, GetStringID(isSuspended ? "Message_AccountSuspended" : "Message_AccountDeleted"));
        // A deleted account is left with a new game or quitting; only a suspended one can be taken
        // up with support.
        SetActive(contactUsButton, isSuspended);
    }

    void OnBackButtonPressed() override {}

    // Takes the action by value, so it stays valid even if running it replaces the parameters.
    void Answer(Action answer) {
        OnCallToActionClicked();
        if (answer) answer();
    }

    Ref<Button> contactUsButton;
    std::shared_ptr<Parameters> parameters = std::make_shared<Parameters>();
};

/// A text that acts as soon as it is pressed.
class TextLink : public Component, public IPointerDownHandler {
public:
    Event<> Pressed;

    void OnPointerDown(PointerEvent&) override { Pressed.Raise(); }
};

/// Offers the one-time reward for linking the platform's account.
class AccountLoginPopup : public Screen {
public:
    using Parameters = AccountLoginPopupParameters;
    static constexpr const char* GUIName = Parameters::GUIName;

private:
    using Location = AuthAnalyticsHelper::AuthLocationContext;

    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("login", loginButton);
        bind("amount", rewardAmountText);
        bind("coin", coinIcon);
        bind("gem", gemIcon);
        // One name serves two fields: the label for changing the text and the TextLink for the
        // press.
        bind("contactUs", contactUsText);
        bind("contactUs", contactUsLink);
        bind.OnClick("login", &AccountLoginPopup::OnLoginButton);
        bind.OnClick("close", &AccountLoginPopup::Close);
    }

    // The link is not a button, so it is wired through its own event instead of OnClick.
    void OnAwake() override { contactUsLink->Pressed.Subscribe(this, &AccountLoginPopup::OnContactUsEvent); }

    void OnTamberUIInit() override {
        // A manager that is not ready is logged, but does not keep the popup from opening.
        if (!LegacyLoginManager::IsReady() ||
            LegacyLoginManager::Instance().CurrentState() != ManagerStates::Initialized) {
            Log::Error("AccountLoginPopup Required manager[$LegacyLoginManager] is not initialized");
        }
        if (!PlayerDataManager::IsReady()) {
            Log::Error("AccountLoginPopup Required manager[$PlayerDataManager] is not initialized");
        }
        if (const auto parameters = GetParameters<Parameters>()) {
            // Any type other than "coin" shows the gem icon.
            const bool givesCoins = parameters->LoginRewardType == "coin";
            SetText(rewardAmountText, parameters->LoginRewardAmount);
            SetActive(coinIcon, givesCoins);
            SetActive(gemIcon, !givesCoins);
        }
        Refresh();
    }

    // Sign-in events sent while the popup is open are placed here; OnExit sets the location back
    // to None so that later ones are not.
    void OnEnter() override { AuthAnalyticsHelper::SetLocationContext(Location::AccountLoginPopup); }

    void OnExit() override {
        Screen::OnExit();
        AuthAnalyticsHelper::SetLocationContext(Location::None);
    }

    void Close() { Deactivate(); }

    // Fetches the account info first and then sets both texts. Callers do not wait for it, so the
    // texts change only once the info has arrived. A linked account is offered logging out, an
    // unlinked one logging in.
    Task<> Refresh() {
        const bool isLinked =
            LegacyAuthHelper::HasLegacyAuthProvider(co_await AccountManager::Instance().GetAccountInfo());
        SetTextForID(loginButton->Caption(), isLinked ? "Options_LogOut" : "Options_LogIn");
        SetTextForID(contactUsText,
                     hasVisitedContactUs ? "UI_AccountLogin_ContactUs_Visited" : "UI_AccountLogin_ContactUs_Unvisited");
    }

    Task<> OnLoginButton() {
        Log::Info("AccountLoginPopup OnLoginButton pressed");
        ProcessingPopup::ShowWaiting();
        // Blocks a second press while the request runs. Only a failure enables the button again,
        // because success closes the popup.
        loginButton->SetInteractable(false);
        const bool succeeded = co_await LegacyAuthHelper::LinkOrUnlinkLegacyAuthProvider();
        Log::Info("AccountLoginPopup OnAuthenticationComplete - Auth provider linked = {}",
                  succeeded ? "True" : "False");
        // A switch to another player has restarted the game.
        if (IsDestroyed()) co_return;

        // The popup is known to exist from here on, so its members may be used again.
        ProcessingPopup::Hide();
        if (succeeded) co_return Close();
        loginButton->SetInteractable(true);
        Refresh();
    }

    void OnContactUsEvent() {
        Log::Info("AccountLoginPopup Clicked contact us link and opening CS email");
        PlayerDataManager::Instance().ContactCustomerSupport();
        // Set before Refresh, which picks the link's text by this flag.
        hasVisitedContactUs = true;
        Refresh();
    }

    Ref<Button> loginButton;
    Ref<Label> rewardAmountText;
    Ref<Node> coinIcon;
    Ref<Node> gemIcon;
    Ref<Label> contactUsText;
    Ref<TextLink> contactUsLink;
    // Lives only as long as this popup object and is not saved.
    bool hasVisitedContactUs = false;
};

REGISTER_COMPONENT(LoginRetryPopup);
REGISTER_COMPONENT(InvalidAccountPopup);
REGISTER_COMPONENT(TextLink);
REGISTER_COMPONENT(AccountLoginPopup);

}  // namespace Halvery::Vantrel
