#pragma once

#include "engine/ui/selectable.hpp"

namespace Engine {

class Label;

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> OnClick;

    /// As a click would: nothing happens while it is hidden or cannot be used.
    void Press();
    /// The first label inside it, or null.
    Label* Caption() const;

    void OnPointerClick(PointerEvent&) override { Press(); }

protected:
    void Bind(Binder& bind) override;

private:
    void BindAuthoredClick(Binder& bind);
};

}  // namespace Engine
