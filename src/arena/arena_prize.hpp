#pragma once

#include <optional>
#include <string>

#include "cards/model/card_fwd.hpp"
#include "engine/core/date_time.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// What tells one prize from the next: the server's date, or its text when that is no date. Empty for no prize.
struct PrizeStamp {
    std::optional<DateTime> Date;
    std::string Text;

    bool IsUnclaimed(DateTime claimedDate, const std::string& claimedText) const {
        return Date ? *Date > claimedDate : !Text.empty() && Text != claimedText;
    }

    void RecordClaim(DateTime& claimedDate, std::string& claimedText) const {
        if (Date) {
            claimedDate = *Date;
        } else {
            claimedText = Text;
        }
    }
};

/// The player's result in the previous round.
struct ArenaPrize {
    int LastScore = 0;
    int LastRank = 0;
    int LastLeague = 0;
    PrizeStamp Weekly;
    PrizeStamp Season;
};

/// What a claim has granted.
struct ArenaRewards {
    struct Fragments {
        std::string CardName;
        int Count = 0;
    };

    std::optional<int> Gems;
    std::optional<int> PVPCurrency;
    CardList Cards;
    std::optional<Fragments> Frags;
};

}  // namespace Halvery::Vantrel
