/*
 * Fills the arena's smaller popups, which show times, explain rewards or pass on a message, and in
 * some cases lead on to the shop or the arena. Bind ties nodes and buttons to members, and
 * OnTamberUIInit then fills them from the opener's typed parameters or from ArenaManager. The
 * handlers that lead elsewhere put their own popup away before they open the next screen or run
 * the opener's callback.
 */
#include "arena/arena_manager.hpp"
#include "arena/screens/arena_message_popup_parameters.hpp"
#include "arena/screens/arena_popup_parameters.hpp"
#include "arena/screens/arena_screen_parameters.hpp"
#include "arena/screens/go_to_pvp_popup_parameters.hpp"
#include "arena/views/arena_display.hpp"
#include "framework/popups/base_popup.hpp"

namespace Halvery::Vantrel::Screens {

// Both times left are written once, when the popup opens; nothing in this class counts them down
// afterwards.
class ArenaInfoPopup : public BasePopup {
private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("weekly/timer", weeklyRewardsTimerText);
        bind("season/timer", seasonRewardsTimerText);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        SetTextForID(messageText, GetStringID("Description"));
        SetText(weeklyRewardsTimerText, ArenaDisplay::TimeUntil(ArenaManager::Instance().NextArenaReset));
        SetText(seasonRewardsTimerText, ArenaDisplay::TimeUntil(ArenaManager::Instance().ArenaSeasonEndDate));
    }

    Ref<Label> weeklyRewardsTimerText, seasonRewardsTimerText;
};

/// Explains the weekly or the season rewards, and leads to where they are spent.
class ArenaHelpPopup : public BasePopup {
private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("shop/label", shopButtonText);
        bind("starburst", starburstImage);
        bind("weeklyImage", weeklyImage);
        bind("seasonImage", seasonImage);
        bind.Attribute("weeklyStarburstColor", weeklyStarburstColor);
        bind.Attribute("seasonStarburstColor", seasonStarburstColor);
        bind.OnClick("ok", &ArenaHelpPopup::Close);
        // Reads isWeekly at the click, not while binding, because OnTamberUIInit sets it later.
        bind.OnClick("shop", [this] { ShopButtonClicked(isWeekly ? ShopSections::ARMORY : ShopSections::PACKS); });
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        const auto parameters = GetParameters<ArenaHelpPopupParameters>();
        // Without parameters no text, colour or image is set here, and isWeekly keeps the value it
        // had, so the shop button still has a section to open.
        if (!parameters) return Log::Warning("ConfirmationPopup - bad Screen Parameters, null or wrong type!");
        isWeekly = parameters->PopupMode == ArenaHelpPopupMode::Weekly;
        SetTextForID(messageText, isWeekly ? "UI_Weekly_Help_Popup_Message" : "UI_Season_Help_Popup_Message");
        SetTextForID(titleText, isWeekly ? "UI_Weekly_Help_Popup_Title" : "UI_Season_Help_Popup_Title");
        SetTextForID(shopButtonText, isWeekly ? "UI_Armory" : "UI_BattleFinishPopup_Button_Shop");
        SetColor(starburstImage, isWeekly ? weeklyStarburstColor : seasonStarburstColor);
        // Both images follow the same flag, so exactly one of them is switched on.
        SetActive(weeklyImage, isWeekly);
        SetActive(seasonImage, !isWeekly);
    }

    void ShopButtonClicked(ShopSections section) {
        Deactivate();
        // ArenaLeaderboardPopup opens this popup from its help button, so it has to be put away
        // too before the shop comes up.
        UI().DeactivateGUI("ArenaLeaderboardPopup");
        ArenaDisplay::OpenShop(section, GetGUIName());
    }

    Ref<Label> shopButtonText;
    Ref<Image> starburstImage;
    Ref<Node> weeklyImage, seasonImage;
    Color weeklyStarburstColor, seasonStarburstColor;
    bool isWeekly = true;
};

// Has no behaviour of its own: ArenaScreen opens it with a ready message when the runes are at
// their maximum.
class ArenaRunesInfoPopup : public BasePopup {};

/// A message with either an OK button or one that leads to the arena.
class ArenaMessagePopup : public Screen {
public:
    // The OK button, the close button and GoToArena all end here, so an override changes all
    // three.
    virtual void Close() { Deactivate(); }

private:
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("title", titleText);
        bind("message", messageText);
        bind("confirm", confirmButton);
        bind("battle", battleButton);
        bind.OnClick("confirm", [this] { Close(); });
        bind.OnClick("close", [this] { Close(); });
        bind.OnClick("battle", &ArenaMessagePopup::GoToArena);
    }

    bool SendPopupEvents() const override { return true; }

    void OnTamberUIInit() override {
        const auto parameters = GetParameters<ArenaMessagePopupParameters>();
        // Without parameters the texts and both buttons stay as they were.
        if (!parameters) return;
        SetText(titleText, parameters->TitleStr);
        SetText(messageText, parameters->MessageStr);
        // The two buttons are switched by opposite values, so one of them is always offered.
        SetActive(confirmButton, !parameters->ShowBattleButton);
        SetActive(battleButton, parameters->ShowBattleButton);
    }

    void GoToArena() {
        OnCallToActionClicked();
        Close();
        UI().ActivateGUIWithInternet(ArenaScreenParameters::GUIName, false, {}, FlowModeEnter::CLOSE_OTHERS);
    }

    Ref<Label> titleText, messageText;
    Ref<Node> confirmButton, battleButton;
};

/// The invitation to the arena after an adventure battle.
class GoToPvPPopup : public Screen {
private:
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind.OnClick("goToArena", &GoToPvPPopup::OnConfirmClick);
        bind.OnClick("close", [this] { Deactivate(); });
    }

    bool SendPopupEvents() const override { return true; }

    void OnConfirmClick() {
        // Taken before Deactivate and held in a local, so the callback can still be reached once
        // the popup has been put away.
        const auto parameters = GetParameters<GoToPvPPopupParameters>();
        OnCallToActionClicked();
        Deactivate();
        if (parameters && parameters->ConfirmCallback) parameters->ConfirmCallback();
    }
};

// ArenaScreen and ArenaLeaderboardPopup open the first four by these names, written as strings, so
// a renamed class needs those strings changed too.
REGISTER_COMPONENT(ArenaInfoPopup);
REGISTER_COMPONENT(ArenaHelpPopup);
REGISTER_COMPONENT(ArenaRunesInfoPopup);
REGISTER_COMPONENT(ArenaMessagePopup);
REGISTER_COMPONENT(GoToPvPPopup);

}  // namespace Halvery::Vantrel::Screens
