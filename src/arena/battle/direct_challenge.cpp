/*
 * Asks the server for one player's stored deck and turns the first record of the reply into a
 * battle. A reply without records and a record without a usable deck end in the same failure
 * popup.
 */
#include "arena/battle/direct_challenge.hpp"

#include "app/net/service_request.hpp"
#include "arena/battle/arena_mode.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/scene/battle_entry.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/popups/processing_popup.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Halvery::Vantrel {

Task<> DirectChallengeOpponent(int opponentId, int logicLevel) {
    ProcessingPopup::ShowWaiting();
    ServiceRequest request("getDirectPVPOpponent");
    request.Parameters["targetId"] = opponentId;
    const ServiceReply reply = co_await request.Run(true, true);
    // Hidden as soon as the reply is in, so the waiting popup is gone on both paths below.
    ProcessingPopup::Hide();

    const JsonArray& records = AsArray(reply.Data());
    // The emptiness test comes first so that records[0] is never read from an empty array.
    if (const auto opponent =
            records.empty() ? nullptr : ArenaOpponent::OpponentWithDictionary(records[0], logicLevel)) {
        // This type keeps the win counters, the streak and the coins of a regular match out of the
        // result.
        const auto mode = std::make_shared<ArenaMode>(opponent, ArenaMode::PVPType::DirectChallenge);
        LoadBattleScene(std::make_shared<BattleManager>(mode));
    } else {
        GenericSmallPopupParameters failure;
        failure.Message = Localized("LeaderboardEntryView_FightFailed");
        failure.Delay = Seconds(2.5);
        UI().ActivateGUI("GenericSmallPopup", failure);
    }
}

}  // namespace Halvery::Vantrel
