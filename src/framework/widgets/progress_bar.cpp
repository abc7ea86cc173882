/*
 * Pushes `Progress` to the fill image only when it differs from the value last shown; at 25, a bar
 * 200 wide gets a fill 50 wide.
 */
#include "framework/widgets/progress_bar.hpp"

#include "engine/scene/binder.hpp"

namespace Ostrell::Tamber {

void ProgressBar::Bind(Binder& bind) {
    bind.Optional("fillImage", fillImage);
    bind.Attribute("mode", mode);
    bind.Animated("progress", Progress);
}

void ProgressBar::OnResized() {
    // The fill width depends on the bar's width, so unchanged progress must be applied again.
    lastRefreshProgress.reset();
    Refresh();
}

void ProgressBar::Refresh() {
    if (!fillImage || std::exchange(lastRefreshProgress, Progress) == Progress) return;
    if (mode == ProgressBarMode::Fill) return fillImage->SetFillAmount(Progress / 100);
    Node& fill = fillImage->GetNode();
    fill.SetSizeDelta({Clamp01(Progress / 100) * GetNode().Width(), fill.SizeDelta().y});
}

REGISTER_COMPONENT(ProgressBar);

}  // namespace Ostrell::Tamber
