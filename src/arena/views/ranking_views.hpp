/*
 * Panel that is driven from outside: Populate supplies the info action, and the ranking and the
 * stars are refreshed separately.
 */
#pragma once

#include "framework/base_component.hpp"

namespace Halvery::Zelvora {

/// The player's league, rank and stars.
class PelkCurrentArenaRankingView : public BaseComponent {
public:
    void Populate(Action onInfoClickedAction) { onInfoClicked = std::move(onInfoClickedAction); }
    void RefreshRanking();
    void RefreshStars(int starsAmount) { SetText(starsText, starsAmount); }

private:
    void Bind(Binder& bind) override;

    // RefreshRanking keeps one of these active and the other hidden.
    Ref<Node> unRankedElements, rankedElements;
    Ref<Label> leagueText, rankingText, starsText;
    Ref<Image> leagueImage;
    Action onInfoClicked;
};

}  // namespace Halvery::Zelvora
