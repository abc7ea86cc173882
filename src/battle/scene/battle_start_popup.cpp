/*
 * Introduces the two sides of a battle while its scene loads, and closes when the screen is ready.
 * Closing needs both a minimum time on show and a call to SetCallbacksAndAllowExit, in either
 * order. The callbacks given there tell the battle screen when the popup exits and when it is
 * destroyed.
 */
#include "battle/scene/battle_start_popup.hpp"

#include "app/asset_utility.hpp"
#include "app/audio/audio_manager.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/scene/battle_popup_parameters.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::ThaumerCore::Battle {

REGISTER_COMPONENT(BattleStartPopup);

void BattleStartPopup::Bind(Binder& bind) {
    Screen::Bind(bind);
    // Both sides share one layout pattern, so the prefix alone tells them apart: "player/name" and
    // "opponent/name".
    const auto bindSide = [&](const std::string& id, SideViews& side) {
        bind(id + "/name", side.NameText);
        bind(id + "/starCount", side.StarCountText);
        bind(id + "/character", side.CharacterImage);
        bind(id + "/stars", side.StarContainer);
    };
    bindSide("player", player);
    bindSide("opponent", opponent);
    bind.Attribute("timeToClose", timeToClose);
}

void BattleStartPopup::OnTamberUIInit() {
    if (AudioManager::IsReady()) AudioManager::Instance().PlayMusic(SoundId::BattleIntro, true);
    // The parameters are needed here: the popup must be opened with a battle manager in them.
    const BattleManager& battle = *GetParameters<BattleStartPopupParameters>()->BattleManager;

    player.NameText->SetPlainText(CurrentPlayer().PlayerName);
    AssetUtility::SetPortraitImage(player.CharacterImage, CurrentPlayer(), true);
    opponent.NameText->SetPlainText(battle.CombatOpponent.Data.Name);
    AssetUtility::SetPortraitImage(opponent.CharacterImage, battle.Opponent(), true, false);

    // Stars are shown only against another player; the counts below are filled in either way.
    player.StarContainer->SetActive(battle.IsPVP());
    opponent.StarContainer->SetActive(battle.IsPVP());
    SetText(player.StarCountText, CurrentPlayer().StarCount);
    SetText(opponent.StarCountText, battle.Opponent().GetStarCount());
    CloseWhenAllowed();
}

void BattleStartPopup::SetCallbacksAndAllowExit(Action exitCallback, Action destroyCallback) {
    onExitCallback = std::move(exitCallback);
    onDestroyCallback = std::move(destroyCallback);
    // Set after both callbacks are stored, since the popup may close from here on.
    canExit = true;
}

// The later of the two conditions decides. With timeToClose at 3 seconds, permission after 1
// closes the popup at 3, and permission after 5 closes it at 5. The token ends both waits if the
// popup is destroyed first.
Task<> BattleStartPopup::CloseWhenAllowed() {
    const auto closed = CancellationToken::OnDestroy(*this);
    co_await Delay(timeToClose, closed);
    co_await WaitUntil([this] { return canExit; }, closed);
    Deactivate();
}

void BattleStartPopup::OnExit() {
    Screen::OnExit();
    // Emptied before the call, so the opening draw cannot be started twice.
    if (const Action callback = std::exchange(onExitCallback, {})) callback();
}

void BattleStartPopup::OnUIDestroy() {
    if (onDestroyCallback) onDestroyCallback();
}

}  // namespace Halvery::ThaumerCore::Battle
