/*
 * Handles what battle does to a card: the effects it carries and its making from two combo
 * sources. The order of StatusEffects matters, since stat modifiers run through it one after the
 * other. The getters work out modified values without changing the card, while the consuming
 * update writes them into the card's power. A combo result keeps copies of its sources for art and
 * name, but takes over the effects of the originals.
 */
#include <algorithm>
#include <typeinfo>

#include "app/data/game_data_manager.hpp"
#include "battle/rules/effects/status_effect_interfaces.hpp"
#include "cards/model/alchemy_card.hpp"

namespace Halvery::Vantrel {
namespace {

using CardEffect = std::shared_ptr<IBattleCardStatusEffect>;

// Each modifier gets the result of the one before. From 3, adding 2 and then doubling gives 10,
// the other way round 8. Effects without this interface are skipped.
template <class Modifier>
int Modified(int value, const std::vector<CardEffect>& effects) {
    for (const CardEffect& effect : effects) {
        if (auto* modifier = dynamic_cast<Modifier*>(effect.get())) value = modifier->ModifyValue(value);
    }
    return value;
}

bool ModifiesStats(const CardEffect& effect) {
    return dynamic_cast<IBattleAttackValueModifier*>(effect.get()) ||
           dynamic_cast<IBattleDefenseValueModifier*>(effect.get());
}

// For a polymorphic object typeid gives the class it was created as, so a derived effect does not
// count as its base class.
const std::type_info& ClassOf(const IBattleCardStatusEffect& effect) {
    return typeid(effect);
}

}  // namespace

// The new effect must not be null. It goes to the end of the list even when it replaces another,
// and so modifies last.
void AlchemyCard::AddOrOverwriteStatusEffect(CardEffect newStatusEffect) {
    const auto sameClass = std::ranges::find_if(
        StatusEffects, [&](const CardEffect& effect) { return ClassOf(*effect) == ClassOf(*newStatusEffect); });
    if (sameClass != StatusEffects.end()) {
        // This pointer keeps the effect alive through its callback, which runs after the erase and
        // so finds the card without it.
        const CardEffect overwritten = std::move(*sameClass);
        StatusEffects.erase(sameClass);
        overwritten->OnStatusEffectRemoved(true, false);
    }
    if (std::ranges::count(StatusEffects, newStatusEffect) == 0) StatusEffects.push_back(std::move(newStatusEffect));
}

// The effects are shared with the other card, not copied, and duplicates are recognised by
// pointer.
void AlchemyCard::InheritStatusEffects(const CardPtr& otherCard) {
    if (!otherCard) return;
    for (const CardEffect& effect : otherCard->StatusEffects) {
        if (std::ranges::count(StatusEffects, effect) == 0) StatusEffects.push_back(effect);
    }
}

int AlchemyCard::GetAttackModifiedByStatusEffects() const {
    return Modified<IBattleAttackValueModifier>(AttackPower, StatusEffects);
}

int AlchemyCard::GetDefenseModifiedByStatusEffects() const {
    return Modified<IBattleDefenseValueModifier>(DefensePower, StatusEffects);
}

void AlchemyCard::UpdateAndConsumeAttackDefenseStatusEffects() {
    AttackPower = GetAttackModifiedByStatusEffects();
    DefensePower = GetDefenseModifiedByStatusEffects();
    // Comes after both values are worked out, or consumed effects would have no part in them.
    // ConsumeOnConflict is asked only of effects that modify a stat.
    std::erase_if(StatusEffects,
                  [](const CardEffect& effect) { return ModifiesStats(effect) && effect->ConsumeOnConflict(); });
}

void AlchemyCard::OnRemovedFromHand() {
    // Throws std::bad_weak_ptr unless a shared_ptr owns the card.
    const CardPtr self = shared_from_this();
    std::erase_if(StatusEffects,
                  [&](const CardEffect& effect) { return effect->ShouldRemoveFromCardWhenPlayed(self); });
}

void AlchemyCard::UpdateCardFromComboSources(const CardPtr& comboSource1, const CardPtr& comboSource2) {
    // Cleared first, so that without two cards and a hero among them the art and name updates
    // below do nothing.
    heroComboSource = actionComboSource = nullptr;
    if (comboSource1 && comboSource2 && (comboSource1->IsChampionCard() || comboSource2->IsChampionCard())) {
        // If both are heroes, the first counts as the hero and the second takes the action's
        // place.
        const bool heroIsFirst = comboSource1->IsChampionCard();
        heroComboSource = CopyCard(heroIsFirst ? comboSource1 : comboSource2);
        actionComboSource = CopyCard(heroIsFirst ? comboSource2 : comboSource1);
        SetFusionRank(heroComboSource->GetFusionRankFromLevel());
    }
    UpdateCardArtFromHeroSource();
    UpdateCardNameFromComboSource();
    StatusEffects.clear();
    // Read from the arguments because CopyCard leaves effects out. Those of the first source come
    // first and modify first.
    InheritStatusEffects(comboSource1);
    InheritStatusEffects(comboSource2);
}

void AlchemyCard::UpdateCardArtFromHeroSource() {
    if (!UseHeroCardArt || !heroComboSource) return;
    CardImage = heroComboSource->CardImage;
    IP = heroComboSource->IP;
}

// With prefix "Dark" and the words "Mighty" and "Jump" the name is "Dark", a line break, then
// "Mighty Jump". The rarity is that of the result, not the hero's.
void AlchemyCard::UpdateCardNameFromComboSource() {
    if (!UseHeroCardArt || !heroComboSource || !actionComboSource) return;
    GameDataManager& data = GameDataManager::Instance();
    const AlchemyCard& hero = *heroComboSource;
    const auto rarityWord = data.TryGetComboCardRarityName(hero.CardName(), hero.IP, CardRarity);
    const auto actionWord = data.TryGetComboCardActionName(hero.CardName(), hero.IP, actionComboSource->ActionCategory);
    DisplayName = rarityWord.value_or("") + " " + actionWord.value_or("");
    if (!hero.PrefixName.empty()) DisplayName = hero.PrefixName + "\n" + DisplayName;
    FormattedDisplayName = DisplayName;
}

CardPtr AlchemyCard::GetHeroSource() {
    if (IsChampionCard()) return shared_from_this();
    // Still null for a result that was not made from sources with a hero.
    return IsFinalFormCard() || CardType == AlchemyCardType::Combo ? heroComboSource : nullptr;
}

}  // namespace Halvery::Vantrel
