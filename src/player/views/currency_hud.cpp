/*
 * Draws the counter of one currency: it takes its look from the currency's configuration, rolls
 * the number when the balance changes and can open the shop when pressed. SetUpCurrency subscribes
 * UpdateValue to the change event unless the counter is manual; from there SetValue picks between
 * Animate, which rolls the text, and ShowAtOnce, which jumps to the end. The counters share two
 * globals: the tally of those on show, which OnEnable, OnDisable and ChangeCurrencyType must keep
 * in step, and the queue that spaces their sounds.
 */
#include "player/views/currency_hud.hpp"

#include <deque>

#include "app/analytics/analytics_manager.hpp"
#include "engine/core/text.hpp"
#include "engine/render/theme.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "framework/screens/screen.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/currencies/currency_config.hpp"
#include "shop/screens/tile_shop_screen_parameters.hpp"

namespace Halvery::Vantrel {
namespace {

const CurrencyConfig::Config& LookOf(std::string_view currency) {
    return CurrenciesManager::Instance().Config().GetConfig(currency);
}

/// The counters on show, by lower-case currency name.
struct VisibleCurrencies : OrderedMap<std::string, int> {};

void CountAsShown(std::string_view currency) {
    ++Global<VisibleCurrencies>()[ToLower(currency)];
}

void CountAsHidden(std::string_view currency) {
    // A name never counted gets an entry of 0, and the count stays there, so a stray call cannot
    // cancel a later CountAsShown.
    int& count = Global<VisibleCurrencies>()[ToLower(currency)];
    if (count > 0) {
        --count;
    } else {
        Log::Error(
            "[CurrencyHUD] Preventing negative visible count. Either something failed to increment or something double "
            "decremented.");
    }
}

/// Spaces out the sounds of all counters, so that a burst of rewards jingles instead of clashing.
class SoundThrottle : public Object {
public:
    void Play(SoundId sound) {
        waiting.push_back(sound);
        // A PlayWaiting still under way takes up the new sound in its own loop; a second one
        // beside it would empty the queue too fast.
        if (player.IsDone()) player = PlayWaiting();
    }

private:
    Task<> PlayWaiting() {
        while (!waiting.empty()) {
            PlaySound(waiting.front());
            waiting.pop_front();
            // The wait follows the last sound too, so one that arrives just after it still keeps
            // the distance.
            co_await Delay(Seconds(CurrencyConfig::Shipped().RepeatedSFXDelaySeconds));
        }
    }

    std::deque<SoundId> waiting;
    Task<> player;
};

}  // namespace

REGISTER_COMPONENT(CurrencyHUD);

bool CurrencyHUD::IsCurrencyVisible(std::string_view currencyName) {
    return Global<VisibleCurrencies>().ValueOr(ToLower(currencyName)) > 0;
}

void CurrencyHUD::Bind(Binder& bind) {
    bind("icon", currencyImage);
    bind("value", valueText);
    bind("change", changeText);
    bind("button", button);
    bind("plus", plusSign);
    bind.Attribute("currency", currency);
    bind.Attribute("manualUpdate", manualUpdate);
    bind.Attribute("pressable", pressable);
    bind.Attribute("rollDuration", rollDuration);
    bind.Attribute("inAnimationDuration", inAnimationDuration);
    bind.Attribute("outAnimationDuration", outAnimationDuration);
    bind.Attribute("inEasing", inEasing);
    bind.Attribute("outEasing", outEasing);
    bind.Attribute("deductionColor", deductionColor);
    bind.OnClick("button", &CurrencyHUD::OnPress);
    // Taken before any scaling, because SetUpCurrency runs again when the type changes: scaling
    // the current size by 1.5 twice would give 2.25 times the original.
    originalImageSize = currencyImage->GetNode().Size();
    // Once the screen is awake its panels are no longer below it.
    if (const Screen* owner = GetNode().GetComponentInParent<Screen>()) screen = owner->GetNode();
}

void CurrencyHUD::Awake() {
    SetUpCurrency();
}

void CurrencyHUD::OnEnable() {
    CountAsShown(currency);
    RefreshButton();
    TutorialManager::Instance().TutorialActiveChanged.Subscribe(this, &CurrencyHUD::RefreshButton);
}

void CurrencyHUD::OnDisable() {
    // The count is taken back whether or not the manager is ready. The subscription to the balance
    // stays, so a disabled counter goes on following its currency.
    if (TutorialManager::IsReady()) TutorialManager::Instance().TutorialActiveChanged.Unsubscribe(this);
    CountAsHidden(currency);
}

void CurrencyHUD::SetUpCurrency() {
    const CurrencyConfig::Config& look = LookOf(currency);
    currencyImage->SetSprite(look.Sprite);
    currencyImage->GetNode().SetSize(originalImageSize * look.SpriteScale);
    valueText->SetColor(Theme::GetColor(look.TextColor));
    UpdateValueInstant();
    // SetValue returns early when the number is unchanged, as with a balance of 0 on a new
    // counter, so the text is written here in any case.
    ShowAtOnce();
    RefreshButton();
    if (auto* changed = CurrenciesManager::Instance().GetChangeEvent(currency); changed && !manualUpdate) {
        changed->Unsubscribe(this);
        changed->Subscribe(this, &CurrencyHUD::UpdateValue);
    }
}

void CurrencyHUD::ChangeCurrencyType(std::string currencyName) {
    if (currencyName == currency) return;
    if (auto* changed = CurrenciesManager::Instance().GetChangeEvent(currency)) changed->Unsubscribe(this);
    if (IsActiveAndEnabled()) {
        // The count moves with the name, since OnDisable later takes back whichever currency is
        // held then. A disabled counter has nothing counted.
        CountAsHidden(currency);
        CountAsShown(currencyName);
    }
    currency = std::move(currencyName);
    SetUpCurrency();
}

void CurrencyHUD::SetPressable(bool canPress) {
    pressable = canPress;
    RefreshButton();
}

void CurrencyHUD::RefreshButton() {
    const bool canPress = pressable && !TutorialManager::Instance().TutorialActive();
    button->SetInteractable(canPress);
    plusSign->SetActive(canPress && LookOf(currency).ShowPurchasable);
}

void CurrencyHUD::UpdateValueInstant() {
    if (!manualUpdate) SetValue(CurrenciesManager::Instance().GetCurrencyValue(currency));
}

void CurrencyHUD::SetValue(int newValue, int deltaToAnimate, std::optional<CurrencyChange> change) {
    if (std::exchange(currentValue, newValue) == newValue) return;
    if (deltaToAnimate != 0 && IsActiveAndEnabled()) {
        // SetValue(150, 50) rolls from 100 to 150: the start comes from the delta, not from the
        // number last drawn.
        Animate(newValue - deltaToAnimate, deltaToAnimate, change);
    } else {
        ShowAtOnce();
    }
}

void CurrencyHUD::AddValue(int changeAmount, CurrencyChange change) {
    if (changeAmount == 0) return;
    // The exchange hands over the amount before the change: at 100, adding -30 stores 70 and rolls
    // from 100 down to 70.
    Animate(std::exchange(currentValue, currentValue + changeAmount), changeAmount, change);
}

void CurrencyHUD::ShowAtOnce() {
    changeSequence.Kill();
    changeText->SetAlpha(0);
    SetText(valueText, currentValue);
}

void CurrencyHUD::Animate(int start, int delta, std::optional<CurrencyChange> change) {
    const CurrencyConfig::Config& look = LookOf(currency);
    changeText->SetText(fmt::format("{:+}", delta));
    changeText->SetColor(delta < 0 ? deductionColor : Theme::GetColor(look.TextColor));
    changeText->GetNode().SetLocalScale(0);

    const auto roll = [this, start, delta](float progress) {
        // Halfway from 100 with a delta of 50 this writes 125; at a quarter, 112.5 is cut to 112.
        // A double holds any int exactly, so progress 1 gives exactly the target.
        SetText(valueText, static_cast<std::int64_t>(start + double{progress} * delta));
    };
    // A roll still under way would go on writing to the same label. Stopping it loses no amount,
    // since currentValue already holds the target.
    changeSequence.Kill();
    changeSequence = Sequence(*this)
                         .Append(Tweens::Scale(changeText->GetNode(), 1, inAnimationDuration).SetEase(inEasing))
                         .Append(Tweens::Value(*this, 0, 1, rollDuration, roll))
                         .Append(Tweens::Fade(*changeText, 0, outAnimationDuration).SetEase(outEasing));

    if (change == CurrencyChange::Purchase) Global<SoundThrottle>().Play(look.PurchasedSound);
    if (change == CurrencyChange::Earn) Global<SoundThrottle>().Play(look.EarnedSound);
}

void CurrencyHUD::OnPress() {
    const std::string location = screen ? screen->Name() : "";
    // A press on any other currency opens nothing but is still reported below.
    if (currency == CurrencyNames::Gems || currency == CurrencyNames::Dust) {
        TileShopScreenParameters parameters;
        parameters.JumpToSection = SectionConfig::Sections::RESOURCES;
        parameters.OpenedFromGUI = GUIName;
        UI().ActivateGUI("TileShopScreen", parameters);
    }
    Analytics().SendCustomEvent(CorvexAnalyticProvider::Event_TapCurrencyHUD,
                                {{CorvexAnalyticProvider::Parameter_ResourceType, LookOf(currency).AnalyticsName},
                                 {CorvexAnalyticProvider::Parameter_Location, location}});
}

}  // namespace Halvery::Vantrel
