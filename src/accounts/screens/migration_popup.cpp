/*
 * Brings in progress from elsewhere by a code that the player types. The popup hosts a view with
 * two stages, an explanation and a form, and saves the game between them. Sending the code asks
 * the server for a merged save, which is parsed, given the reward and put in place of the current
 * player; then the balance changes are announced and a success popup opens. A failed request
 * leaves the current player alone, shows an error and brings the form back. Either outcome of the
 * request is reported to analytics.
 */
#include "accounts/screens/migration_popup_parameters.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "app/audio/audio_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "app/net/connectivity_manager.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/crash_reports.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/popups/base_popup.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/popups/processing_popup.hpp"
#include "framework/screens/panel.hpp"
#include "home/screens/main_menu_screen.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel {
namespace {

/// The merged save, or why there is none.
struct MigrationAnswer {
    // Empty when there is no merged save; the reason can then be empty too.
    std::string SaveText;
    std::string Reason;
};

// A save is taken only when "error" is 0 and "success" is not 0. Otherwise the first flag that is
// true names the reason: flags of a = false and b = true give "b". Flags that are all false give
// an empty answer, for which StartMigration has its own wording.
MigrationAnswer ReadAnswer(const ServiceReply& reply) {
    if (!reply.Succeeded()) return {.Reason = "Error: " + reply.Error};
    const Json& data = reply.Data();
    if (AsInt(Member(data, "error")) == 0 && AsInt(Member(data, "success")) != 0) {
        return {.SaveText = AsText(Member(data, "mergedPlayerData"))};
    }

    const Json* flags = FindMember(data, "errorFlags");
    if (!flags) return {.Reason = "Failed server side"};
    for (const auto& flag : AsObject(*flags)) {
        if (AsBool(flag.value())) return {.Reason = flag.key()};
    }
    return {};
}

int MigrationReward() {
    return GameSettings().Migration().Reward;
}

// Must run before the merged player replaces the current one, because the PVP energy is copied
// from CurrentPlayer(), which is still the old player at that point.
void CompleteMergedPlayer(Player& merged) {
    merged.MigrationCompleted = true;
    merged.SetUserFlag(TutorialManager::FTUEMigration, TutorialManager::FTUEStepsCompleted);
    merged.CheckResearchAvailable();

    const int reward = MigrationReward();
    merged.PremiumBalance += reward;
    // The balance already includes the reward, so the one before is worked back: a merged balance
    // of 120 and a reward of 50 are reported as 120 before and 170 after.
    Analytics().SendResourceChangeEvent("gem", "free", reward, merged.PremiumBalance - reward, merged.PremiumBalance,
                                        "popup");
    const char* gemsEarned = CurrenciesManager::PlayerHardCurrencyEarned;
    // The reward is added to the total that the merged save already holds, not set in its place.
    merged.SetUserFlag(gemsEarned, merged.GetUserFlag<int>(gemsEarned) + reward);

    // No save holds these.
    merged.SetPVPEnergy(CurrentPlayer().GetPVPEnergy());
    merged.SetLastPVPEnergyUpdate(CurrentPlayer().GetLastPVPEnergyUpdate());
}

using Balances = std::vector<std::pair<const char*, int>>;

// The baseline for AnnounceBalancesSince, so it has to be taken before the player is replaced.
Balances CurrentBalances() {
    Balances balances;
    for (const char* name :
         {CurrencyNames::Coins, CurrencyNames::Gems, CurrencyNames::Dust, CurrencyNames::Orbs, CurrencyNames::Skulls}) {
        balances.emplace_back(name, CurrenciesManager::Instance().GetCurrencyValue(name));
    }
    return balances;
}

/// The merged player came in whole, past the currency manager: the counters on show must hear of it.
void AnnounceBalancesSince(const Balances& before) {
    CurrenciesManager& currencies = CurrenciesManager::Instance();
    for (const auto& [name, old] : before) {
        const int now = currencies.GetCurrencyValue(name);
        auto* changed = currencies.GetChangeEvent(name);
        // Currencies that did not change or have no event are skipped. Coins that went from 100 to
        // 80 are raised as 80 with a change of -20, marked as spent.
        if (now == old || !changed) continue;
        changed->Raise(now, now - old, now > old ? CurrencyChange::Earn : CurrencyChange::Spend);
    }
}

// The total is read from the current player, so after a success this must follow the replacement
// for the reward to be in it. A failure reports a reward of 0.
void SendFinishEvent(bool succeeded, const std::string& message) {
    Analytics().SendCustomEvent(CorvexAnalyticProvider::Event_DataMigrationFinish,
                                {{"finishedSuccessfully", succeeded},
                                 {"migrationMessage", message},
                                 {"rewardsCount", succeeded ? MigrationReward() : 0},
                                 {"rewardType", "Gems"},
                                 {"totalAmount", CurrentPlayer().PremiumBalance}});
}

}  // namespace

// Needs no parameters: the amount comes from the same setting that CompleteMergedPlayer pays out.
class DataMigrationSuccessPopup : public BasePopup {
public:
    static constexpr char GUIName[] = "DataMigrationSuccessPopup";

private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("gems", gemCountText);
    }

    void OnTamberUIInit() override {
        SetPopupEventRewardParameters("Gems", MigrationReward());
        BasePopup::OnTamberUIInit();
        const StringsReplacements amount{{"amount", std::to_string(MigrationReward())}};
        SetTextForID(messageText, GetStringID("Message"), amount);
        SetTextForID(gemCountText, GetStringID("Gems"), amount);
    }

    Ref<Label> gemCountText;
};

/// The two stages of bringing in progress by code: an explanation, then the form.
class MigrationView : public BaseComponent {
public:
    // Has no B, I, O, S, 0, 1, 5 or 8, so no code hinges on telling B from 8 or O from 0. Letters
    // are upper case only, which is why input is converted before it is compared.
    static constexpr std::string_view CODE_CHARACTERS = "ACDEFGHJKLMNPQRTUVWXYZ234679";
    static constexpr int CODE_LENGTH = 8;
    static constexpr Seconds ERROR_SHOW_TIME{2.5};

    // Has to be called by the owner before the view is used. The owner's name is what gets closed
    // after a migration, its root supplies the panels that are hidden during the request, and the
    // action runs when the form appears.
    void Init(std::string ownerName, UIRoot& ownerRoot, Action showingFormAction) {
        guiName = std::move(ownerName);
        uiRoot = ownerRoot;
        showingForm = std::move(showingFormAction);
        ShowStage(1);
        codeInput->SetCharacterLimit(CODE_LENGTH);
        // Init can run more than once on the same view; without this, each run would add another
        // handler.
        codeInput->OnValueChanged.Unsubscribe(this);
        codeInput->OnValueChanged.Subscribe(this, &MigrationView::ValidateCodeLength);
        // Stays disabled until the text changes for the first time.
        sendCodeButton->SetInteractable(false);
    }

    // Case does not matter: "acdefgh2" becomes "ACDEFGH2", which has eight characters from the set
    // and passes, while "ACDEFGH8" fails on its last one. Here the result only feeds a crash
    // report tag and does not hold back sending.
    static bool IsCodeValid(std::string_view value) {
        const std::string code = ToUpper(value);
        return code.size() == CODE_LENGTH && code.find_first_not_of(CODE_CHARACTERS) == code.npos;
    }

private:
    void Bind(Binder& bind) override {
        BaseComponent::Bind(bind);
        bind("subtitle", subtitleText);
        bind("message", messageText);
        bind("details", detailsText);
        bind("illustration", illustration);
        bind("code", codeInput);
        bind("continue", continueButton);
        bind("sendCode", sendCodeButton);
        bind.OnClick("continue", &MigrationView::Continue);
        bind.OnClick("sendCode", &MigrationView::StartMigration);
    }

    // The stage number is part of the string IDs, as in "Subtitle1" and "Subtitle2", so a new
    // stage needs its own strings. Stage 2 swaps the illustration and continue button for the
    // input and send button.
    void ShowStage(int stage) {
        const auto stringId = [&](std::string_view name) {
            return Screen::GetStringID(MigrationPopupParameters::GUIName, fmt::format("{}{}", name, stage));
        };
        SetTextForID(subtitleText, stringId("Subtitle"));
        SetTextForID(messageText, stringId("Message"));
        SetTextForID(detailsText, stringId("Details"));

        const bool isForm = stage == 2;
        SetActive(illustration, !isForm);
        SetActive(continueButton, !isForm);
        SetActive(codeInput, isForm);
        SetActive(sendCodeButton, isForm);
    }

    /// The server merges with its own copy of the player, which must not lag behind.
    Task<> Continue() {
        Analytics().SendPopupEvent("PopupClick", guiName);
        co_await ConnectivityManager::Instance().CanContactServer();
        ProcessingPopup::Show("DataMigration_Connecting", false);
        // The form opens only when the save has succeeded. After a failure the explanation stays
        // up, so the player can press continue again.
        PlayerDataManager::Instance().SaveGame(true, KeepAlive([this](bool saved) {
                                                   ProcessingPopup::Hide();
                                                   if (saved) return ShowMigrationForm();
                                                   ShowError("DataMigration_ConnectionFailed");
                                               }));
    }

    void ShowMigrationForm() {
        ShowStage(2);
        if (showingForm) showingForm();
    }

    /// The server judges the code, so any text may be sent.
    void ValidateCodeLength(const std::string& value) {
        // Written without notification, as a change event from here would call this handler again.
        codeInput->SetTextWithoutNotify(ToUpper(value));
        sendCodeButton->SetInteractable(true);
    }

    Task<> StartMigration() {
        // Checked before the panels are hidden, so this exit has nothing to restore.
        if (!Constants::IsMigrationEnabled()) co_return ShowError("DataMigration_Ended");
        ShowPanels(false);
        Analytics().SendCustomEvent(CorvexAnalyticProvider::Event_DataMigrationStart);
        ProcessingPopup::Show("DataMigration_InProgress");

        // Copied before the wait, so the failure path judges the code that was sent, whatever the
        // field holds by then.
        const std::string code = codeInput->Text();
        ServiceRequest request("migratePlayerGameStateByMigrationCode");
        request.Parameters["playerId"] = CurrentPlayer().PlayerId;
        request.Parameters["migrationCode"] = code;
        const MigrationAnswer answer = ReadAnswer(co_await request.Run(true));
        ProcessingPopup::Hide();

        const PlayerPtr merged = answer.SaveText.empty() ? nullptr : Player::GetPlayerFromJSON(answer.SaveText).Player;
        if (merged) co_return OnMigrated(merged);
        // An empty reason means that the reply named no cause or that its save gave no player.
        OnMigrationFailed(answer.Reason.empty() ? "Failed to deserialize Player" : answer.Reason, code);
    }

    // The order matters. The merged player is completed while the old one is still current, the
    // balances are taken just before the replacement and compared just after it, and the finish
    // event comes last so that it reports the new balance.
    void OnMigrated(const PlayerPtr& merged) {
        CompleteMergedPlayer(*merged);
        const Balances before = CurrentBalances();
        PlayerDataManager::Instance().ReplaceLocalPlayer(merged);
        AnnounceBalancesSince(before);
        UI().DeactivateGUI(guiName);
        UI().ActivateGUI(DataMigrationSuccessPopup::GUIName);
        // The main menu need not be open, so its absence is not an error.
        if (auto* menu = UI().GetActiveGUIComponent<MainMenuScreen>("MainMenuScreen")) menu->OnMigrationCompleted();
        if (AudioManager::IsReady()) AudioManager::Instance().RefreshVolume();
        ShopManager::Instance().Initialize();
        SendFinishEvent(true, "Data migration finished successfully");
    }

    // The tags come first, so they are in place when the error is logged. The panels return only
    // when the error popup has completed, not at once.
    void OnMigrationFailed(const std::string& failure, const std::string& code) {
        SetCravelTags(failure, code);
        Log::Warning("Migration did not succeed for player {}", CurrentPlayer().PlayerId);
        Log::Error("Migration Failed");
        ShowError("DataMigration_Failed", WhileAlive([this] { ShowPanels(true); }));
        SendFinishEvent(false, failure);
    }

    /// The code is a secret; only whether it was well formed is reported.
    static void SetCravelTags(const std::string& migrationError, const std::string& code) {
        CrashReports().SetTag("migration.error", migrationError);
        CrashReports().SetTag("migration.code.valid", IsCodeValid(code) ? "True" : "False");
    }

    // Callers with nothing to restore afterwards leave the action empty.
    static void ShowError(std::string_view stringId, Action completed = {}) {
        GenericSmallPopupParameters parameters;
        parameters.Message = Localized(stringId);
        parameters.Delay = ERROR_SHOW_TIME;
        parameters.Completed = std::move(completed);
        UI().ActivateGUI("GenericSmallPopup", true, std::move(parameters));
    }

    // Hides the owner's panels instead of closing it, so the view is still there to handle the
    // reply.
    void ShowPanels(bool visible) {
        for (const Ref<Panel>& panel : uiRoot->Panels()) panel->SetVisible(visible);
    }

    Ref<Label> subtitleText;
    Ref<Label> messageText;
    Ref<Label> detailsText;
    Ref<Node> illustration;
    Ref<InputField> codeInput;
    Ref<Button> continueButton;
    Ref<Button> sendCodeButton;
    std::string guiName;
    Ref<UIRoot> uiRoot;
    Action showingForm;
};

// Wraps the migration view with a way out and a toggle against being shown again. The view reports
// when it reaches the form, and the popup then adapts both controls.
class MigrationPopup : public Screen {
public:
    static constexpr const char* GUIName = MigrationPopupParameters::GUIName;

private:
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("decline", declineButton);
        bind("dontShowAgain", dontShowAgainToggle);
        bind("view", migrationView);
        bind.OnClick("decline", &MigrationPopup::DeclineMigration);
    }

    bool SendPopupEvents() const override { return true; }

    void OnAwake() override {
        // The toggle means "don't show" while the stored value means "show", hence the negation:
        // switching it on saves false.
        dontShowAgainToggle->OnValueChanged.Subscribe(this,
                                                      [](bool isOn) { CurrentPlayer().SaveShowPopup(GUIName, !isOn); });
    }

    void OnTamberUIInit() override {
        SetTextForID(declineButton->Caption(), GetStringID("Button_NotNow"));
        migrationView->Init(GUIName, Root(), WhileAlive([this] { OnMigrationForm(); }));
        // An earlier use of this popup may have hidden it in OnMigrationForm.
        SetActive(dontShowAgainToggle, true);
        // Set without notification, so restoring the stored choice does not save it again.
        dontShowAgainToggle->SetIsOnWithoutNotify(!CurrentPlayer().CheckShowPopup(GUIName));
    }

    // Reaching the form stores that the popup may be shown again, overriding a toggle set on the
    // first stage. Declining now means cancelling, so the button's caption changes.
    void OnMigrationForm() {
        CurrentPlayer().SaveShowPopup(GUIName, true);
        SetActive(dontShowAgainToggle, false);
        SetTextForID(declineButton->Caption(), GetStringID("Button_Cancel"));
    }

    void DeclineMigration() {
        // Fetched before closing and held here, so the callback is still available once the popup
        // is gone.
        const auto parameters = GetParameters<MigrationPopupParameters>();
        Deactivate();
        if (parameters && parameters->MigrationCanceled) parameters->MigrationCanceled();
    }

    Ref<Button> declineButton;
    Ref<Toggle> dontShowAgainToggle;
    Ref<MigrationView> migrationView;
};

REGISTER_COMPONENT(DataMigrationSuccessPopup);
REGISTER_COMPONENT(MigrationView);
REGISTER_COMPONENT(MigrationPopup);

}  // namespace Halvery::Vantrel
