#pragma once

#include "engine/core/named_enum.hpp"
#include "engine/ui/image.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

NAMED_ENUM(ProgressBarMode, Scale, Fill);

/// Shows `Progress` on its image "fillImage": as that image's width, or as its fill amount.
class ProgressBar : public Component {
public:
    /// From 0 to 100. Shown by the next frame, or by `Refresh`.
    float Progress = 0;

    void Refresh();

protected:
    void Bind(Binder& bind) override;
    void Start() override { Refresh(); }
    void OnResized() override;

private:
    void Update() override { Refresh(); }

    Ref<Image> fillImage;
    ProgressBarMode mode = ProgressBarMode::Scale;
    std::optional<float> lastRefreshProgress;
};

}  // namespace Ostrell::Tamber
