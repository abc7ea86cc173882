/*
 * Widgets that show a PowerInfo, and a glossary list made of them. PowerInfoBaseView,
 * PowerColorChangingView and PowerGlossaryView form a chain in which each step overrides Populate
 * and Bind to add its own parts. The colour setters are virtual, one per category, so the glossary
 * row can replace what each of them paints. GlossaryContentView holds its rows in one vector,
 * whatever their category.
 */
#pragma once

#include <vector>

#include "battle/rules/power_info.hpp"
#include "framework/base_component.hpp"
#include "framework/pools/pool.hpp"

namespace Halvery::Vantrel::Views {

/// A power's "powerIcon" with an optional "powerName" and "powerDescription".
class PowerInfoBaseView : public BaseComponent {
public:
    virtual void Populate(const PowerInfo& info);
    const PowerInfo& Power() const { return powerInfo; }

protected:
    void Bind(Binder& bind) override;

    Ref<Image> iconImage;
    Ref<Label> nameText, descriptionText;
    PowerInfo powerInfo;
};

/// Colours its "powerBackground" by the power's category.
class PowerColorChangingView : public PowerInfoBaseView {
public:
    void Populate(const PowerInfo& info) override;

protected:
    void Bind(Binder& bind) override;
    // Needs a bound backgroundImage, which is used without a null check.
    virtual void SetOffensiveColors() { backgroundImage->SetColor(attackBgColor); }
    virtual void SetDefensiveColors() { backgroundImage->SetColor(defenseBgColor); }
    virtual void SetUtilityColors() { backgroundImage->SetColor(utilityBgColor); }

    Ref<Image> backgroundImage;
    // Channels are fractions of 1, so the defence colour is mostly blue at 0.75.
    Color attackBgColor{0.72f, 0.24f, 0.27f}, defenseBgColor{0.2f, 0.44f, 0.75f}, utilityBgColor{0.24f, 0.54f, 0.28f};
};

class PowerGlossaryView : public PowerColorChangingView {
public:
    void Populate(const PowerInfo& info) override;

protected:
    void Bind(Binder& bind) override;
    // Replaces the inherited setter without calling it, so the background is left to SetColors as
    // well.
    void SetOffensiveColors() override { SetColors(attackBgColor, attackDescriptionColor); }
    void SetDefensiveColors() override { SetColors(defenseBgColor, defenseDescriptionColor); }
    void SetUtilityColors() override { SetColors(utilityBgColor, utilityDescriptionColor); }

private:
    void SetColors(Color background, Color description);

    Ref<Image> frameImage, descriptionImage;
    Color attackDescriptionColor, defenseDescriptionColor, utilityDescriptionColor;
};

/// Every power of the glossary, by category.
class GlossaryContentView : public BaseComponent {
public:
    void Populate();

private:
    void Bind(Binder& bind) override;
    // The rows belong to a pool and go back to it with this view.
    void OnDestroy() override { ReturnToPool(rows); }

    Ref<Node> attackPowersParent, defensePowersParent, utilityPowersParent;
    std::vector<Ref<PowerGlossaryView>> rows;
};

}  // namespace Halvery::Vantrel::Views
