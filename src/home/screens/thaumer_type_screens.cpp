/*
 * Lets players pick a type, first in the tutorial and later on a selection screen that also offers
 * class powers. The tutorial screen keeps the choice to itself and passes it to a callback on
 * continue. The selection screen writes a permitted choice to the current player at once, redraws
 * its icons and details, and saves the game on exit. Both get their texts by joining a fixed id
 * with the type's class name, and a small icon view shows the player's type elsewhere.
 */
#include <algorithm>
#include <tuple>

#include "app/audio/sound_id.hpp"
#include "app/data/game_data_manager.hpp"
#include "battle/rules/pvp_power_info.hpp"
#include "engine/scene/template.hpp"
#include "framework/screens/screen.hpp"
#include "home/data/achievement_info.hpp"
#include "home/profile/thaumer_type_icon.hpp"
#include "home/screens/thaumer_type_screen_parameters.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

/// How the type's string ids end; empty for no type.
std::string ClassNameOf(ThaumerType type) {
    // Callers append the result to an id, so Attack turns "PowerTitle_" into
    // "PowerTitle_Elementalist". A new type needs a case here and strings with a matching ending.
    switch (type) {
        case ThaumerType::Healing: return "Healer";
        case ThaumerType::Attack: return "Elementalist";
        case ThaumerType::Item: return "Enchanter";
        default: return {};
    }
}

/// The first power of each family that is of level 1 or has been earned.
std::vector<PVPPower> ListedPowers(const Player& player) {
    std::vector<PVPPower> all;
    for (const auto& [name, info] : GameDataManager::Instance().PVPPowersData()) all.emplace_back(name);
    // Brings the powers of a family together, lowest level first, which the loop below depends on.
    std::ranges::stable_sort(all, {}, [](const PVPPower& power) { return std::tie(power.PowerType, power.Level); });

    std::vector<PVPPower> listed;
    for (const PVPPower& power : all) {
        const bool eligible =
            power.Level == 1 || (power.Achievement && player.HasEarnAchievement(power.AchievementName));
        // As families are adjacent after the sort, comparing with the last listed power is enough
        // to keep one of each. If levels 1 and 2 are both eligible, level 1 is listed and level 2
        // is skipped.
        if (eligible && (listed.empty() || listed.back().PowerType != power.PowerType)) listed.push_back(power);
    }
    return listed;
}

}  // namespace

// One type button, whose type is set in the layout. It reports clicks and leaves it to the owner
// to call UpdateSelected.
class SelectThaumerButton : public BaseComponent {
public:
    // Needs Bind to have run, since the texts depend on the type attribute. A button without a
    // class name gets empty texts.
    void Populate(std::function<void(ThaumerType)> selectedCallback) {
        onTypeSelected = std::move(selectedCallback);
        const std::string name = ClassNameOf(thaumerType);
        SetText(typeText, name.empty() ? "" : Localized("UI_ThaumerTypeSelectionScreen_PowerTitle_" + name));
        SetText(powerText, name.empty() ? "" : Localized("FTUE_SelectThaumer_Power_" + name));
    }

    void UpdateSelected(ThaumerType selectedType) {
        const bool selected = selectedType == thaumerType;
        SetActive(selectedLook, selected);
        SetActive(unselectedLook, !selected);
        // The selected button cannot be pressed again, while the others stay open so the player
        // can change their mind.
        button->SetInteractable(!selected);
    }

private:
    void Bind(Binder& bind) override {
        bind.Attribute("thaumerType", thaumerType);
        bind.Self(button);
        bind("typeText", typeText);
        bind("powerText", powerText);
        bind("selected", selectedLook);
        bind("unselected", unselectedLook);
    }

    void Start() override {
        button->OnClick.Subscribe(this, [this] {
            // The callback is looked up at the click, so Populate may run before or after Start; a
            // click without a callback does nothing.
            if (onTypeSelected) onTypeSelected(thaumerType);
        });
    }

    ThaumerType thaumerType = ThaumerType::None;
    Ref<Button> button;
    Ref<Label> typeText, powerText;
    Ref<Node> selectedLook, unselectedLook;
    std::function<void(ThaumerType)> onTypeSelected;
};

/// A new player's choice of type.
class TutorialThaumerTypeScreen : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("types", typesRow);
        bind("continue", continueButton);
        bind.OnClick("continue", &TutorialThaumerTypeScreen::Continue);
    }

    void OnTamberUIInit() override {
        // Includes inactive nodes, so buttons that are hidden at this moment also get their
        // callback.
        buttons = typesRow->GetComponentsInChildren<SelectThaumerButton>(Inactive::Include);
        for (const auto& button : buttons) button->Populate(WhileAlive([this](ThaumerType type) { Select(type); }));
        // Needs the button list to be filled. It clears any earlier choice and hides the continue
        // button.
        Select(ThaumerType::None);
    }

    // The tutorial cannot go on without a choice.
    void OnBackButtonPressed() override {}

    void Select(ThaumerType type) {
        selectedThaumerType = type;
        SetActive(continueButton, type != ThaumerType::None);
        for (const auto& button : buttons) button->UpdateSelected(type);
    }

    // Neither stores the type nor closes the screen; both are left to the callback. The continue
    // button is hidden while the type is None, so a click delivers a real choice.
    void Continue() {
        const auto parameters = GetParameters<TutorialThaumerTypeScreenParameters>();
        if (parameters && parameters->OnTypeSelectedCallback) parameters->OnTypeSelectedCallback(selectedThaumerType);
    }

    Ref<Node> typesRow, continueButton;
    std::vector<Ref<SelectThaumerButton>> buttons;
    ThaumerType selectedThaumerType = ThaumerType::None;
};

/// Where the player changes type, or equips a class power.
class ThaumerTypeSelectionScreen : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("current", currentIcon);
        bind("powerTitle", titleText);
        bind("description", descriptionText);
        bind("lockedBox", lockedMarker);
        bind("lockedText", lockedText);
        bind("basePowerBox", basePowerBox);
        bind("basePowerIcon", basePowerIcon);
        bind("basePowerText", basePowerText);
        bind("icons/content", iconsContainer);
        bind.Attribute("iconTemplate", iconTemplate);
        bind.OnClick("close", &ThaumerTypeSelectionScreen::OnBackButtonPressed);
    }

    bool SendPopupEvents() const override { return true; }

    void OnTamberUIInit() override {
        // Filled first, because the icons below are made from this list and ShowSelection searches
        // it.
        pvpPowers = ListedPowers(CurrentPlayer());
        for (const auto type : {ThaumerType::Healing, ThaumerType::Attack, ThaumerType::Item})
            AddIcon(ClassNameOf(type)).SetAlchemyType(type);
        for (const PVPPower& power : pvpPowers) AddIcon(power.PowerName).SetAlchemyType(power);
        ShowSelection(CurrentPlayer().PVPPowerName);
    }

    void OnBackButtonPressed() override { Deactivate(FlowModeExit::RESTORE_LAST); }

    void OnAboutToBeClosed() override {
        const auto parameters = GetParameters<ThaumerTypeSelectionScreenParameters>();
        if (parameters && parameters->AboutToBeClosedCallback) parameters->AboutToBeClosedCallback();
    }

    void OnExit() override {
        Screen::OnExit();
        PlayerDataManager::Instance().SaveGame();
    }

    // Adds an icon that has no type yet; the caller sets one through the returned reference. This
    // order works because Choose reads the icon's type and power at the click.
    ThaumerTypeIcon& AddIcon(const std::string& name) {
        const Ref<ThaumerTypeIcon> icon = iconTemplate.Instantiate<ThaumerTypeIcon>(iconsContainer.Get());
        icon->GetNode().SetName(name);
        icon->SetButtonCallback(WhileAlive([this, icon] { Choose(*icon); }));
        thaumerTypeIcons.push_back(icon);
        return *icon;
    }

    // Handles both kinds of icon. A class icon has no power, so its name is empty: it is always
    // allowed, and it sets the type and removes the equipped power. An unlocked power sets its
    // type and itself together, and a locked one leaves the player unchanged.
    void Choose(const ThaumerTypeIcon& clicked) {
        Player& player = CurrentPlayer();
        const std::string powerName = clicked.Power() ? clicked.Power()->PowerName : "";
        if (powerName.empty() || player.HasUnlockedPVPPower(powerName)) {
            player.ThaumerType = clicked.Type();
            player.SetPVPPowerName(powerName);
        }
        // Gets the clicked name even when the power is locked, so the icons follow what is being
        // looked at rather than what is equipped.
        for (const auto& icon : thaumerTypeIcons) icon->Refresh(powerName);
        ShowSelection(powerName);
    }

    // Shows the named power if it is listed. An empty name, or a power that is not in the list,
    // falls through to the player's class.
    void ShowSelection(const std::string& powerName) {
        const auto power = std::ranges::find(pvpPowers, powerName, &PVPPower::PowerName);
        if (power != pvpPowers.end()) return ShowPower(*power);

        // Read from the player, so Choose has to store a new type before it calls this.
        const ThaumerType type = CurrentPlayer().ThaumerType;
        currentIcon->SetAlchemyType(type);
        SetActive(lockedMarker, false);
        SetActive(basePowerBox, false);
        // Without a class name there are no matching strings, so the title and description keep
        // their text.
        if (const std::string name = ClassNameOf(type); !name.empty()) {
            SetTextForID(titleText, GetStringID("PowerTitle_" + name));
            SetTextForID(descriptionText, GetStringID("PowerDescription_" + name));
        }
    }

    // An unlocked power is shown with the base power of its type, a locked one with the way to get
    // it.
    void ShowPower(const PVPPower& power) {
        const bool unlocked = CurrentPlayer().HasUnlockedPVPPower(power.PowerName);
        currentIcon->SetAlchemyType(power);
        SetText(titleText, power.Title);
        SetText(descriptionText, power.Description);
        SetActive(lockedMarker, !unlocked);
        SetActive(basePowerBox, unlocked);
        if (unlocked) {
            basePowerIcon->SetAlchemyType(power.ThaumerType);
            // For the Item type the id ends in "BasePowerDescription_Enchanter".
            SetTextForID(basePowerText, GetStringID("BasePowerDescription_" + ClassNameOf(power.ThaumerType)));
        } else if (power.Achievement) {
            // A power tied to an achievement names it in the text; one without gets the armory
            // text below.
            SetTextForID(lockedText, GetStringID("LockedPower_Achievement"),
                         {{"achievement", power.Achievement->Title}});
        } else {
            SetTextForID(lockedText, GetStringID("LockedPower_Armory"));
        }
    }

    Ref<ThaumerTypeIcon> currentIcon, basePowerIcon;
    Ref<Label> titleText, descriptionText, lockedText, basePowerText;
    Ref<Node> lockedMarker, basePowerBox, iconsContainer;
    Template iconTemplate;
    std::vector<PVPPower> pvpPowers;
    std::vector<Ref<ThaumerTypeIcon>> thaumerTypeIcons;
};

/// Shows the one of its three children that stands for the player's type.
class FusionIconView : public BaseComponent {
    void Bind(Binder& bind) override {
        bind("elemental", elemental);
        bind("enchanter", enchanter);
        bind("healer", healer);
    }

    // Reads the type once, so a later change does not alter the icon by itself. With no type, all
    // three nodes are hidden.
    void Start() override {
        const ThaumerType type = CurrentPlayer().ThaumerType;
        SetActive(elemental, type == ThaumerType::Attack);
        SetActive(enchanter, type == ThaumerType::Item);
        SetActive(healer, type == ThaumerType::Healing);
    }

    Ref<Node> elemental, enchanter, healer;
};

REGISTER_COMPONENT(SelectThaumerButton);
REGISTER_COMPONENT(TutorialThaumerTypeScreen);
REGISTER_COMPONENT(ThaumerTypeSelectionScreen);
REGISTER_COMPONENT(FusionIconView);

}  // namespace Halvery::Vantrel
