#pragma once

#include "framework/screens/screen.hpp"

namespace Halvery::Vantrel {

class ErrorPopup : public Screen {
public:
    static constexpr char GUIName[] = "ErrorPopup";

    struct ErrorPopupParameters : ScreenParameters {
        std::string Message;
    };

    /// Does nothing unless the game's settings allow error popups.
    static void Show(std::string message);
    static void LogAndShow(const std::string& message);

private:
    void Bind(Binder& bind) override;
    void OnTamberUIInit() override;

    Ref<Label> messageText;
};

}  // namespace Halvery::Vantrel
