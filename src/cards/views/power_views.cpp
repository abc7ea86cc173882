/*
 * Shows powers with icon, name and description, and builds the glossary from such rows. The views
 * extend one another: each Bind and Populate calls its base first and then adds its own part, so a
 * glossary row gets icon and texts, then colours, then the glossary's wording. GlossaryContentView
 * borrows those rows from a pool and spreads them over three sections.
 */
#include "cards/views/power_views.hpp"

#include "app/asset_utility.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "framework/pools/pool_manager.hpp"

namespace Halvery::Vantrel::Views {

REGISTER_COMPONENT(PowerInfoBaseView);
REGISTER_COMPONENT(PowerColorChangingView);
REGISTER_COMPONENT(PowerGlossaryView);
REGISTER_COMPONENT(GlossaryContentView);

void PowerInfoBaseView::Bind(Binder& bind) {
    bind("powerIcon", iconImage);
    // Only the icon is required, so the same view also fits layouts without a name or a
    // description.
    bind.Optional("powerName", nameText);
    bind.Optional("powerDescription", descriptionText);
}

void PowerInfoBaseView::Populate(const PowerInfo& info) {
    powerInfo = info;
    iconImage->SetSprite(AssetUtility::LoadFusionIconSpriteForFusionType(info.Id));
    SetText(nameText, Constants::GetTitleForFusionAbility(info.Id) + ":");
    SetText(descriptionText, Constants::GetLocalizedDescriptionForFusionAbility(info.Id, 1));
}

void PowerColorChangingView::Bind(Binder& bind) {
    PowerInfoBaseView::Bind(bind);
    bind("powerBackground", backgroundImage);
    bind.Attribute("attackBgColor", attackBgColor);
    bind.Attribute("defenseBgColor", defenseBgColor);
    bind.Attribute("utilityBgColor", utilityBgColor);
}

void PowerColorChangingView::Populate(const PowerInfo& info) {
    PowerInfoBaseView::Populate(info);
    // Offense is asked first, so a power that is both offensive and defensive gets the attack
    // colours. One that is neither counts as utility.
    if (info.IsOffensive()) {
        SetOffensiveColors();
    } else if (info.IsDefensive()) {
        SetDefensiveColors();
    } else {
        SetUtilityColors();
    }
}

void PowerGlossaryView::Bind(Binder& bind) {
    PowerColorChangingView::Bind(bind);
    bind("powerFrame", frameImage);
    bind("descriptionPlate", descriptionImage);
    bind.Attribute("attackDescriptionColor", attackDescriptionColor);
    bind.Attribute("defenseDescriptionColor", defenseDescriptionColor);
    bind.Attribute("utilityDescriptionColor", utilityDescriptionColor);
}

void PowerGlossaryView::Populate(const PowerInfo& info) {
    PowerColorChangingView::Populate(info);
    // The base has just written the ordinary description into this label, so this must come after
    // it to win.
    SetText(descriptionText, Constants::GetLocalizedGlossaryDescriptionForFusionAbility(info.Id));
}

void PowerGlossaryView::SetColors(Color background, Color description) {
    backgroundImage->SetColor(background);
    frameImage->SetColor(background);
    descriptionImage->SetColor(description);
}

void GlossaryContentView::Bind(Binder& bind) {
    bind("attackPowers", attackPowersParent);
    bind("defensePowers", defensePowersParent);
    bind("utilityPowers", utilityPowersParent);
}

void GlossaryContentView::Populate() {
    // Rows of an earlier call go back first, so populating again does not show each power twice.
    ReturnToPool(rows);
    for (const PowerInfo& power : GameDataManager::Instance().GetPowersListSortedByAlpha()) {
        if (!power.ShowInGlossary) continue;
        // Tests in the same order as PowerColorChangingView, so a row's section follows the same
        // choice as its colours.
        const Ref<Node>& parent = power.IsOffensive()   ? attackPowersParent
                                  : power.IsDefensive() ? defensePowersParent
                                                        : utilityPowersParent;
        rows.push_back(TakeFromPool<PowerGlossaryView>(PoolType::PowerDescriptionView, parent.Get()));
        rows.back()->Populate(power);
    }
}

}  // namespace Halvery::Vantrel::Views
