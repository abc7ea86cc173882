#pragma once

#include <string>

#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "framework/base_component.hpp"

namespace Halvery::Vantrel::Views {

/// A pooled speech bubble that follows what it points at, until the next press or its time is up.
class ToolTipView : public BaseComponent {
public:
    /// `Down` stands above the object.
    enum class Pointing { Down, Up };

    Event<> OnClosed;

    /// A size of zero is the template's, and so is a negative time. The parent defaults to the object's.
    void Initialize(Ref<Node> pointedObject, std::string description, Pointing direction = Pointing::Down,
                    Vec2 tooltipSize = {}, float offset = 0, float timeToHide = -1, Node* targetParent = nullptr);
    bool IsActive() const { return isActive; }
    /// Goes back to its pool.
    void Release();

private:
    void Bind(Binder& bind) override;
    void Update() override;
    void Place();
    void FitIntoCanvas();
    Task<> ReleaseAfter(Seconds delay, CancellationToken token);

    Ref<Label> descriptionText;
    Ref<Node> bubble;
    Ref<Node> body;
    float timeInSecondsToHideTooltip = 4;
    Vec2 defaultSize{};

    Ref<Node> pointedObj;
    Pointing pointing = Pointing::Down;
    float yOffset = 0;
    bool isActive = false;
    std::int64_t shownInFrame = 0;
    CancellationSource timer;
};

}  // namespace Halvery::Vantrel::Views
