#pragma once

#include "engine/scene/component.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

/// Fits a canvas's "SafeArea" child to the device's safe area, horizontally, and scales the canvas by its shape.
class SafeAreaHelper : public Component {
public:
    static constexpr float MinAspectRatio = 0.5f;
    static constexpr float MaxAspectRatio = 0.75f;
    /// The safe area is kept horizontally only: vertically the screen's full height is used.
    static constexpr bool ForceFullScreenHeight = true;

    void ApplySafeArea();
    bool WasSafeAreaApplied() const { return lastSafeArea == GetSafeArea(); }
    /// In pixels, at the screen's full height.
    static Rect GetSafeArea();
    float GetScaleFactor() const;

    Ref<Node> SafeAreaTransform;
    Event<> OnSafeAreaUpdated;

private:
    void Awake() override;
    void Start() override { ApplySafeArea(); }

    Rect lastSafeArea;
};

}  // namespace Ostrell::Tamber
