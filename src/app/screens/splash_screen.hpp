/*
 * Declares the start-up screen: an opener can hand it a callback to run on entry, then change its
 * loading text and toggle its login container.
 */
#pragma once

#include "framework/screens/screen.hpp"

namespace Halvery::Vantrel::Screens {

/// Shows what start-up is doing.
class SplashScreen : public Screen {
public:
    static constexpr const char* GUIName = "SplashScreen";

    struct Parameters : ScreenParameters {
        // May be empty. It runs before OnEnter clears the text and hides pexoContainer.
        Action OnEnter;
    };

    void ChangeLoadingText(const std::string& message);
    void ShowPexoLogin(bool show) { SetActive(pexoContainer, show); }

private:
    void Bind(Binder& bind) override;
    void OnEnter() override;
    void OnBackButtonPressed() override {}

    Ref<Label> loadingText;
    Ref<Node> loadingAnimationParent;
    Ref<Node> pexoContainer;
};

}  // namespace Halvery::Vantrel::Screens
