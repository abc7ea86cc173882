#pragma once

#include <optional>
#include <string>

#include "engine/animation/tween.hpp"
#include "framework/base_component.hpp"
#include "player/currencies/currencies_manager.hpp"

namespace Engine {

class Button;

}  // namespace Engine

namespace Halvery::Vantrel {

/// The counter of one currency. It follows the balance unless it is manual, and leads to the shop.
class CurrencyHUD : public BaseComponent {
public:
    static constexpr const char* GUIName = "CurrencyHUD";

    /// Whether any counter on show has that currency.
    static bool IsCurrencyVisible(std::string_view currencyName);

    /// Rolls up to the value over the last `deltaToAnimate` of it.
    void SetValue(int newValue, int deltaToAnimate = 0, std::optional<CurrencyChange> change = {});
    void UpdateValue(int newValue, int delta, CurrencyChange change) { SetValue(newValue, delta, change); }
    /// For a manual counter.
    void AddValue(int changeAmount, CurrencyChange change);
    void UpdateValueInstant();
    void ChangeCurrencyType(std::string currencyName);
    void SetPressable(bool canPress);
    Seconds ChangeAnimationDuration() const { return inAnimationDuration + rollDuration + outAnimationDuration; }
    /// Where a reward flies to.
    Ref<Image> Icon() const { return currencyImage; }

private:
    void Bind(Binder& bind) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetUpCurrency();
    void RefreshButton();
    void ShowAtOnce();
    void Animate(int start, int delta, std::optional<CurrencyChange> change);
    void OnPress();

    Ref<Image> currencyImage;
    Ref<Label> valueText;
    Ref<Label> changeText;
    Ref<Button> button;
    Ref<Node> plusSign;
    Ref<Node> screen;

    std::string currency;
    bool manualUpdate = false;
    bool pressable = true;
    Seconds rollDuration{1.0};
    Seconds inAnimationDuration{0.8};
    Seconds outAnimationDuration{0.8};
    Ease inEasing = Ease::InOutBounce;
    Ease outEasing = Ease::OutBack;
    Color deductionColor{0.5f, 0.5f, 0.5f, 1};

    /// The amount shown, or being rolled towards.
    int currentValue = 0;
    Vec2 originalImageSize{};
    Tween changeSequence;
};

}  // namespace Halvery::Vantrel
