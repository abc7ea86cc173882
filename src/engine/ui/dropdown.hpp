#pragma once

#include <string>
#include <vector>

#include "engine/ui/selectable.hpp"

namespace Engine {

class Button;
class Label;
class ScrollView;

/// A choice among texts, from a list that opens below it, or above when there is no room.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    /// Raised on a real change only, also from code.
    Event<int> OnValueChanged;

    const std::vector<std::string>& Options() const { return options; }
    /// Keeps the value where it can, without notifying.
    void SetOptions(std::vector<std::string> texts);
    int Value() const { return value; }
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }

    bool IsOpen() const { return popup->ActiveSelf(); }
    void Show();
    void Hide();

    void OnPointerClick(PointerEvent& event) override;
    bool OnKey(const InputEvent& input) override;

protected:
    void Bind(Binder& bind) override;
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    void FillList();
    void PlaceList();

    Ref<Label> caption;
    Ref<Node> popup;
    Ref<ScrollView> list;
    Ref<Button> prototype;
    std::vector<Ref<Button>> rows;
    std::vector<std::string> options;
    int value = 0;
};

}  // namespace Engine
