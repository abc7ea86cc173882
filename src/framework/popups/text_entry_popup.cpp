/*
 * Shows a popup with a single text field and passes its text to the OnSubmit callback in the
 * parameters. Buttons, Return and Close() go through HandBack, which refuses once the root is
 * closing; the back path starts the close itself and skips that check. Both meet in Give, which
 * notes the frame, runs the callback and then closes if told to. Typing takes a separate path
 * through TextFieldChanged, which tells the caller and refreshes the counter and the clear button.
 */
#include "engine/core/text.hpp"
#include "engine/input/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "framework/popups/base_popup.hpp"
#include "framework/popups/popup_parameters.hpp"

namespace Halvery::Vantrel {

/// Asks for one line of text. Every way of leaving it hands a text back.
class TextEntryPopup : public BasePopup {
public:
    static constexpr char GUIName[] = "TextEntryPopup";

    void Submit() { HandBack(textInputField->Text(), parameters->CloseOnSubmit); }
    // Hands back the initial text instead of the field's, so edits are dropped, and closes
    // whatever CloseOnSubmit says.
    void Close() override { HandBack(parameters->InitialString, true); }

    void ClearTextField() {
        textInputField->SetText("");
        SetActive(clearButton, false);
    }

    // Clearing comes first because Submit reads the field: the callback gets what ClearTextField
    // left there, not what was typed. The popup stays open unless CloseOnSubmit is set.
    void CancelSearch() {
        ClearTextField();
        Submit();
    }

    void TextFieldChanged(const std::string& text) {
        if (parameters->OnTextInputChanged) parameters->OnTextInputChanged(text);
        ShowLength(text);
    }

private:
    static constexpr float SearchableCardScrollerTop = -525;

    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("field", textInputField);
        bind("ok", okButton);
        bind("cancel", cancelButton);
        bind("clear", clearButton);
        bind("background", overlayImage);
        bind("counter", characterLimitText);
        bind.Attribute("customOverlayColor", customOverlayColor);
        bind.OnClick("ok", &TextEntryPopup::Submit);
        bind.OnClick("cancel", &TextEntryPopup::CancelSearch);
        bind.OnClick("clear", &TextEntryPopup::ClearTextField);
        bind.OnClick("background", [this] {
            if (parameters->ForSearchableCardScroller) Submit();
        });
    }

    void OnAwake() override {
        textInputField->SetRestoreOnEscape(false);
        textInputField->OnValueChanged.Subscribe(this, &TextEntryPopup::TextFieldChanged);
        textInputField->OnSubmit.Subscribe(this, &TextEntryPopup::Submit);
        // The field keeps Escape while it has the keyboard; there it is the back key.
        textInputField->OnCancel.Subscribe(this, &TextEntryPopup::OnBackButtonPressed);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        // Parameters that are absent or of another type leave the present ones in place, so the
        // pointer is never null.
        if (const auto given = GetParameters<TextEntryPopupParameters>()) parameters = given;
        closesOnBackground = parameters->TapToCloseOverlay;

        textInputField->SetCharacterLimit(parameters->CharacterLimit);
        // Set without notifying, so OnTextInputChanged is not called for text the user did not
        // type. The counter and the clear button therefore need the direct ShowLength call below.
        textInputField->SetTextWithoutNotify(parameters->InitialString);
        textInputField->Activate();
        ShowLength(parameters->InitialString);
        ShowOverlay();

        SetActive(okButton, !parameters->HideOkButton);
        if (!parameters->OkButtonString.empty()) SetText(okButton->Caption(), parameters->OkButtonString);
        SetActive(cancelButton, parameters->ShowCancelButton);
        SetText(cancelButton->Caption(),
                parameters->CancelButtonString.value_or(ToUpper(Localized("UI_ConfirmationPopup_Cancel"))));
    }

    void ShowOverlay() {
        SetActive(overlayImage, !parameters->HideOverlay);
        if (parameters->UsesCustomOverlayColor) overlayImage->SetColor(customOverlayColor);
        if (parameters->ForSearchableCardScroller) {
            Node& overlay = overlayImage->GetNode();
            overlay.SetOffsets(overlay.OffsetMin(), {overlay.OffsetMax().x, SearchableCardScrollerTop});
        }
    }

    // With a limit of 10, "abc" shows as "3/10". A limit of 0 or less hides the counter, while the
    // clear button still follows the text.
    void ShowLength(const std::string& text) {
        SetActive(characterLimitText, parameters->CharacterLimit > 0);
        SetText(characterLimitText, fmt::format("{}/{}", Utf8Length(text), parameters->CharacterLimit));
        SetActive(clearButton, parameters->ShowClearButton && !text.empty());
    }

    void HandBack(std::string text, bool close) {
        // Stops a second tap or a late Close() from running the callback again while the popup is
        // on its way out.
        if (Root().IsClosing()) return;
        Give(std::move(text), close);
    }

    void Give(std::string text, bool close) {
        submittedFrame = Time().Frame();
        if (parameters->OnSubmit) parameters->OnSubmit(text);
        // The qualified call matters: the Close() of this class would go back through HandBack and
        // submit the initial text as well.
        if (close) BasePopup::Close();
    }

    // The back path closes first, without a sound, and then submits the current text.
    void OnBackButtonPressed() override {
        if (Root().IsClosing()) return;
        // The text is read before the close begins. Give is called directly because HandBack would
        // return at once on a closing root.
        std::string text = textInputField->Text();
        Deactivate();
        Give(std::move(text), parameters->CloseOnSubmit);
    }

    void Update() override {
        // The field has reported a Return that it had the keyboard for.
        if (Input().KeyDown(Key::Return) && submittedFrame != Time().Frame()) Submit();
    }

    Ref<InputField> textInputField;
    Ref<Button> okButton;
    Ref<Button> cancelButton;
    Ref<Button> clearButton;
    Ref<Image> overlayImage;
    Ref<Label> characterLimitText;
    Color customOverlayColor;
    // The frame of the latest submission. If the field submits on Return in frame 120, Update sees
    // the same key press in frame 120 and skips it; without this, a popup that stays open would
    // submit twice.
    std::int64_t submittedFrame = -1;
    std::shared_ptr<TextEntryPopupParameters> parameters = std::make_shared<TextEntryPopupParameters>();
};

REGISTER_COMPONENT(TextEntryPopup);

}  // namespace Halvery::Vantrel
