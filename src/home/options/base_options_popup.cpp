/*
 * Shows the battle speed toggles and stores the player's choice, or locks them below the unlock
 * level.
 */
#include "home/options/base_options_popup.hpp"

#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "engine/ui/label.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

void BaseOptionsPopup::Bind(Binder& bind) {
    Screen::Bind(bind);
    bind("speedLocked", lockedMessageText);
    // The index must equal the `BattleSpeeds` value, since it is used as one below.
    bind("speedNormal", speedToggles[0]);
    bind("speedFast", speedToggles[1]);
    bind("speedFastest", speedToggles[2]);
}

void BaseOptionsPopup::OnTamberUIInit() {
    const int unlockLevel = GameSettings().BattleSpeedUnlockLevel;
    const bool locked = CurrentPlayer().Level < unlockLevel;
    SetActive(lockedMessageText, locked);
    if (locked) SetTextForID(lockedMessageText, "BattleSpeed_Locked", {{"level", std::to_string(unlockLevel)}});

    const auto stored = static_cast<std::size_t>(CurrentPlayer().CurrentBattleSpeed);
    // A locked player sees the first toggle, as does one whose stored value is out of range: with
    // three toggles, 3 falls back to 0. Setting it without notice keeps the stored speed
    // unchanged.
    speedToggles[!locked && stored < speedToggles.size() ? stored : 0]->SetIsOnWithoutNotify(true);
    for (int speed = 0; const Ref<Toggle>& toggle : speedToggles) {
        toggle->SetInteractable(!locked);
        // Without this, a second initialisation would add another handler to each toggle.
        toggle->OnValueChanged.Unsubscribe(this);
        if (locked) continue;
        toggle->OnValueChanged.Subscribe(this, [choice = BattleSpeeds{speed++}](bool on) {
            if (on) CurrentPlayer().CurrentBattleSpeed = choice;
        });
    }
}

}  // namespace Halvery::Vantrel
