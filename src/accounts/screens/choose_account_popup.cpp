/*
 * Lets the player pick between the save on the device and the one from the server, and hands the
 * pick to the opener's callback. The popup fills two elements, one per save; pressing one marks
 * it, clears the mark on the other and reveals the choose button. That button only opens a
 * question, and the question's confirm callback gives the answer. Going back answers with null
 * instead. Both ways end in the same method, which runs the callback and then closes the popup.
 */
#include "accounts/screens/choose_account_popup_parameters.hpp"
#include "app/asset_utility.hpp"
#include "engine/text/text_layout.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/screen.hpp"
#include "framework/time/date_util.hpp"
#include "framework/utility/utility.hpp"
#include "player/model/player.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr int SecondsPerDay = 86'400;

/// Down to the second, for two copies whose play times read alike when condensed.
std::string ExactPlayTime(int seconds) {
    // The clock covers what is left after whole days: 90,061 seconds leave 3,661, so the clock
    // stands for 1 hour, 1 minute and 1 second and follows the largest-unit text. Below 86,400
    // seconds the clock stands alone.
    const std::string clock = DateUtil::FormatTimeToHMS(seconds % SecondsPerDay);
    return seconds >= SecondsPerDay ? Utility::SecondsToLargestUnitString(seconds) + " " + clock : clock;
}

}  // namespace

/// One of the two players to choose from, or a save on the device that cannot be read.
class ChooseAccountElement : public BaseComponent {
public:
    // The location and the cleared highlight are set before the null check because an unreadable
    // save needs them too. Everything after that check dereferences the player.
    void Populate(PlayerPtr playerData, Action onSelectedCallback, bool isLocal, bool showPlayerId) {
        player = std::move(playerData);
        onSelected = std::move(onSelectedCallback);
        portrait->GetNode().SetLocalPosition(Vec3(0));
        SetTextForID(locationText, isLocal ? "ChooseAccount_InDevice" : "ChooseAccount_InServer");
        Unselect();
        if (!player) return PopulateUnreadable();

        AssetUtility::SetPortraitImage(portrait, *player);
        nameText->SetPlainText(player->PlayerName);
        SetActive(playerIdText, showPlayerId);
        SetTextForID(playerIdText, "UI_ProfileScreen_ID", {{"id", std::to_string(player->PlayerId)}});
        // Shown explicitly, since an earlier unreadable save in this element would have hidden it.
        SetActive(levelText, true);
        SetTextForID(levelText, "UI_ChooseAccountElement_Level", {{"level", std::to_string(player->Level)}});
        SetText(playTimeText, "Play time: " + Utility::SecondsToString(player->TotalPlayTime, true));
    }

    /// Null for a save that cannot be read.
    const PlayerPtr& PlayerData() const { return player; }
    // The popup compares this text, not the seconds, to find two saves that look alike on screen.
    const std::string& PlayTimeText() const { return playTimeText->Text(); }
    // Dereferences the player, so it must not be called on an element that stands for an
    // unreadable save.
    void ShowExactPlayTime() { SetText(playTimeText, "Play time: " + ExactPlayTime(player->TotalPlayTime)); }
    void Unselect() { SetActive(selectedHighlight, false); }
    // Describes the pick for the confirmation question. A player's name is escaped so that markup
    // in it is not applied; without a player, the label already holds a localized name.
    std::string GetInfoStr() const {
        return fmt::format("{}, {}\n({})", player ? EscapeRichText(player->PlayerName) : nameText->Text(),
                           playTimeText->Text(), locationText->Text());
    }

private:
    void Bind(Binder& bind) override {
        BaseComponent::Bind(bind);
        bind("portrait", portrait);
        bind("name", nameText);
        bind("playerId", playerIdText);
        bind("level", levelText);
        bind("playTime", playTimeText);
        bind("location", locationText);
        bind("selected", selectedHighlight);
        bind.OnClick("select", &ChooseAccountElement::Select);
    }

    void Select() {
        SetActive(selectedHighlight, true);
        if (onSelected) onSelected();
    }

    // There is no player to read, so the ID and level are hidden, and the play time label carries
    // the explanation instead.
    void PopulateUnreadable() {
        portrait->SetSprite("drawing/warning");
        portrait->SetFit(ImageFit::Contain);
        portrait->GetNode().SetLocalScale(Vec3(0.7F));
        SetTextForID(nameText, "ChooseAccount_Unreadable_Name");
        SetActive(playerIdText, false);
        SetActive(levelText, false);
        SetTextForID(playTimeText, "ChooseAccount_Unreadable_Detail");
    }

    Ref<Image> portrait;
    Ref<Label> nameText;
    Ref<Label> playerIdText;
    Ref<Label> levelText;
    Ref<Label> playTimeText;
    Ref<Label> locationText;
    Ref<Node> selectedHighlight;
    PlayerPtr player;
    Action onSelected;
};

/// Lets the user choose between the device's player and one from the server.
class ChooseAccountPopup : public Screen {
public:
    using Parameters = ChooseAccountPopupParameters;
    static constexpr const char* GUIName = Parameters::GUIName;

private:
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("title", titleText);
        bind("message", messageText);
        bind("back", backButton);
        bind("choose", chooseButton);
        bind("local", localElement);
        bind("server", serverElement);
        bind.OnClick("choose", &ChooseAccountPopup::OnChooseButton);
    }

    bool SendPopupEvents() const override { return true; }

    void OnTamberUIInit() override {
        parameters = GetParameters<Parameters>();

        // Without a local player, the device's save could not be read.
        const bool isLocalReadable = parameters->LocalPlayer != nullptr;
        SetText(titleText, parameters->Title.value_or(Localized("UI_PreviousSaveDetectedPopup_Title")));
        SetText(messageText,
                parameters->Message.value_or(
                    Localized(isLocalReadable ? "ChooseAccount_ChooseAccount" : "ChooseAccount_Unreadable_Message")));
        SetText(chooseButton->Caption(),
                parameters->ConfirmButtonText.value_or(Localized("ChooseAccount_ChooseAccount")));
        SetActive(backButton, parameters->ShowBackButton);
        // Hidden until an element is picked, because OnChooseButton dereferences
        // accountElementChosen, which is null before that.
        SetActive(chooseButton, false);
        localElement->Populate(parameters->LocalPlayer, WhileAlive([this] { OnPlayerSelected(localElement); }), true,
                               parameters->ShowPlayerId);
        serverElement->Populate(parameters->ServerPlayer, WhileAlive([this] { OnPlayerSelected(serverElement); }),
                                false, parameters->ShowPlayerId);
        // Two times can differ by less than the condensed text shows; then both labels switch to
        // the exact form. Equal totals are left alone, as the exact texts would match as well. The
        // readable check comes first because LocalPlayer is null otherwise.
        if (isLocalReadable && localElement->PlayTimeText() == serverElement->PlayTimeText() &&
            parameters->LocalPlayer->TotalPlayTime != parameters->ServerPlayer->TotalPlayTime) {
            localElement->ShowExactPlayTime();
            serverElement->ShowExactPlayTime();
        }
    }

    // Keeps at most one element marked. The element is remembered for the wording of the question
    // and its player for the answer; picking the unreadable save makes that player null.
    void OnPlayerSelected(const Ref<ChooseAccountElement>& element) {
        (element == localElement ? serverElement : localElement)->Unselect();
        accountElementChosen = element;
        currentPlayerSelected = element->PlayerData();
        SetActive(chooseButton, true);
    }

    // Nothing is answered here: the popup stays open until the question's confirm callback runs.
    void OnChooseButton() {
        OnCallToActionClicked();
        ConfirmationPopupParameters question;
        question.Title = Localized("UI_ConfirmationPopup_Title");
        question.Message = Localized("ChooseAccount_AreYouSure", {{"info", accountElementChosen->GetInfoStr()}});
        question.OnConfirm = WhileAlive([this] { OnConfirmButtonPressed(); });
        UI().ActivateGUI("ConfirmationPopup", std::move(question));
    }

    void OnConfirmButtonPressed() {
        Log::Info("ChooseAccountPopup.OnConfirmButtonPressed - player has picked: {} data",
                  currentPlayerSelected == parameters->LocalPlayer ? "local" : "server");
        Answer(currentPlayerSelected);
    }

    void OnBackButtonPressed() override {
        // Without a back button the choice is mandatory, so going back is ignored.
        if (parameters->ShowBackButton) Answer(nullptr);
    }

    void Answer(const PlayerPtr& chosen) {
        // Called through a copy, so the callback stays valid while it runs even if the parameters
        // are released meanwhile.
        if (const auto onSelected = parameters->PlayerSelected) onSelected(chosen);
        UI().DeactivateGUI(GUIName);
    }

    Ref<Label> titleText;
    Ref<Label> messageText;
    Ref<Button> backButton;
    Ref<Button> chooseButton;
    Ref<ChooseAccountElement> localElement;
    Ref<ChooseAccountElement> serverElement;
    // Null until the first pick.
    Ref<ChooseAccountElement> accountElementChosen;
    PlayerPtr currentPlayerSelected;
    // Starts with defaults, so it can be read before OnTamberUIInit replaces it.
    std::shared_ptr<Parameters> parameters = std::make_shared<Parameters>();
};

REGISTER_COMPONENT(ChooseAccountElement);
REGISTER_COMPONENT(ChooseAccountPopup);

}  // namespace Halvery::Vantrel
