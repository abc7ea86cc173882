#pragma once

#include "engine/ui/input_field.hpp"
#include "framework/base_component.hpp"

namespace Halvery::Vantrel {

/// A deck's name as a field. It renames the player's deck but leaves saving to its owner.
class EditableDeckName : public BaseComponent {
public:
    static constexpr int DeckNameCharacterLimit = 10;

    void Setup(std::string name, int index, Action onNameChanged = {});
    void UpdateDeckName(const std::string& name);
    void UpdateDeckNameTextColor(Color color);
    void ShowTextEntryPopup();

private:
    void Bind(Binder& bind) override;
    void Awake() override;
    void Commit(const std::string& text);

    Ref<InputField> deckNameTextField;
    Ref<Label> deckNumberText;
    Ref<Button> webGLBlockerButton;
    std::string deckName;
    int deckIndex = 0;
    Action nameChanged;
};

/// Says at which level more decks are unlocked.
void ShowDeckSlotsLockedPopup();

}  // namespace Halvery::Vantrel
