#pragma once

#include "cards/model/card_utility.hpp"
#include "framework/base_component.hpp"

namespace Halvery::Vantrel {

/// Shows which decks a game mode uses, and opens the popup that chooses them.
class DeckPanel : public BaseComponent {
public:
    void RefreshDecks();
    void OnDeckPanelClicked();

private:
    struct Side {
        Ref<Node> Container;
        Ref<Label> NameText, SizeText;

        void Bind(Binder& bind, const std::string& id);
        void Show(bool enabled, const std::string& saveKey) const;
    };

    void Bind(Binder& bind) override;
    void Start() override;

    DeckSelectGameMode gameMode = DeckSelectGameMode::Adventure;
    std::optional<DeckSelectConfig> config;
    Side attack, defense;
};

}  // namespace Halvery::Vantrel
