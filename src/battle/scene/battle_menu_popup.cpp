/*
 * Lets the player leave a battle or go on with it, and reports the choice just once. Quitting goes
 * through a confirmation popup, whose two answers both close this menu. The answer travels in
 * quitBattle from there to OnExit, which passes it to the screen that opened the menu.
 */
#include "app/audio/sound_id.hpp"
#include "battle/scene/battle_popup_parameters.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "home/options/base_options_popup.hpp"

namespace Halvery::ThaumerCore::Battle {

/// The battle speed, and the way to give up.
class BattleMenuPopup : public BaseOptionsPopup {
    void Bind(Binder& bind) override {
        BaseOptionsPopup::Bind(bind);
        bind.OnClick("close", [this] { Deactivate(); });
        bind.OnClick("quit", &BattleMenuPopup::AskToQuit);
    }

    void OnTamberUIInit() override {
        BaseOptionsPopup::OnTamberUIInit();
        quitBattle = false;
        if (const auto given = GetParameters<BattleMenuPopupParameters>()) parameters = *given;
    }

    void AskToQuit() {
        OnCallToActionClicked();
        ConfirmationPopupParameters question;
        question.Title = Localized(GetStringID("ConfirmQuitTitle"));
        question.Message = Localized(GetStringID("ConfirmQuitMessage"));
        question.HighlightButton = HighlightButton::Cancel;
        question.OnConfirm = WhileAlive([this] {
            quitBattle = true;
            Deactivate();
        });
        // Saying no also closes the menu, but with quitBattle still false, so the exit callback
        // lets the battle go on.
        question.OnCancel = WhileAlive([this] { Deactivate(); });
        UI().ActivateGUI("ConfirmationPopup", question);
    }

    void OnExit() override {
        BaseOptionsPopup::OnExit();
        // The callback is moved out before it is called, so a second OnExit finds it empty and
        // reports nothing.
        if (const auto callback = std::exchange(parameters.ExitCallback, {})) callback(quitBattle);
    }

    void OnUIDestroy() override {
        if (parameters.OnDestroyCallback) parameters.OnDestroyCallback();
    }

    BattleMenuPopupParameters parameters;
    bool quitBattle = false;
};

REGISTER_COMPONENT(BattleMenuPopup);

}  // namespace Halvery::ThaumerCore::Battle
