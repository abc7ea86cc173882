/*
 * Prices upgrades, pairs cards for fusion and gathers cards for recycling, then applies the choice
 * to the current player. A selection call fills the public fields and the later action call reads
 * them without pricing again, so the order is select, act, then cancel. Fusion needs
 * CalculateFusionPair in between. The two card lists are working copies of the player's library,
 * rebuilt after an upgrade, a fusion or a recycling. Two GameManager methods defined here count,
 * save and report upgrades and fusions, while recycling saves and reports for itself.
 */
#include "progression/upgrade_recycle_controller.hpp"

#include <algorithm>

#include "app/analytics/analytics_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "app/data/starter_deck_info.hpp"
#include "app/startup/game_manager.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/model/card_utility.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "home/achievements/achievement_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr char UpgradeFeature[] = "upgrade";
constexpr char SpentCategory[] = "spent";
// Upgrade tutorial steps below this one make a dust upgrade free: step 2 costs nothing, step 3
// charges the normal price.
constexpr int FirstPaidTutorialStep = 3;

UpgradeRecycleFTUEInfo TutorialInfo() {
    const StarterDeckInfo* starter = CurrentPlayer().GetStarterDeckData();
    return starter ? starter->UpgradeRecycleFTUEInfo : UpgradeRecycleFTUEInfo{};
}

// Moves the tutorial cards out of the given list, in the order of the tutorial's names. Each name
// takes the first copy left, so a name listed twice takes two copies. A name without a copy is
// skipped, and the cards after it move up one place.
CardList TakeTutorialCards(CardList& cards) {
    CardList taken;
    for (const std::string& name : TutorialInfo().UpgradeRecycleTutorialCards) {
        const auto found = std::ranges::find(cards, name, &AlchemyCard::CardName);
        if (found == cards.end()) continue;
        // Copy the card out first, because the erase invalidates the iterator.
        taken.push_back(*found);
        cards.erase(found);
    }
    return taken;
}

// Swaps each starter copy with a later non-starter copy of the same name, so the earlier place
// goes to the non-starter. Starter A, B, A becomes A, B, starter A. The order of names doesn't
// change, so an index into the list still meets the same name.
void PutStarterCopiesLast(CardList& cards) {
    for (auto card = cards.begin(); card != cards.end(); ++card) {
        if (!(*card)->IsStarter()) continue;
        const auto other = std::find_if(card + 1, cards.end(), [&](const CardPtr& later) {
            return later->CardName() == (*card)->CardName() && !later->IsStarter();
        });
        if (other != cards.end()) std::iter_swap(card, other);
    }
}

CardPtr CardAt(const CardList& cards, int index) {
    return index >= 0 && index < std::ssize(cards) ? cards[index] : nullptr;
}

void ReportCard(const std::string& eventName, const AlchemyCard& card, int dustAmount,
                const std::optional<std::string>& gameFeature = {}) {
    JsonObject values{{"rarity", card.CardRarity},
                      {"cardName", card.DisplayName},
                      {"playerLevel", CurrentPlayer().Level},
                      {"dustAmount", dustAmount}};
    if (gameFeature) values["gameFeature"] = *gameFeature;
    // The card number is text, so the id is left out of the event when it doesn't parse as a
    // number.
    if (const auto number = ParseInt(card.CardNumber)) values["cardId"] = *number;
    Analytics().SendCustomEvent(eventName, values);
}

// Slot 0 stands for level 1, so the card's level must be at least 1. With two counters and a card
// at level 4, the list grows to four and slot 3 goes up by one. Levels passed on the way are not
// counted.
void CountLevelReached(const AlchemyCard& card) {
    auto& counters = CurrentPlayer().CardsUpgradedByLevel;
    if (std::ssize(counters) < card.CardLevel) counters.resize(card.CardLevel);
    ++counters.at(card.CardLevel - 1);
    AchievementManager::Instance().CheckAchievementCompletion(AchievementTypes::Upgrade);
}

}  // namespace

// Expects a card that has already been raised, since both the max-level test and the level counter
// read its new level. The counters change before the save so that it can include them.
void GameManager::OnCardUpgraded(const CardPtr& card, int upgradeCost, const std::string& gameFeature) {
    if (card->IsMaxLevel()) ++CurrentPlayer().MaxLevelCards;
    CountLevelReached(*card);
    CurrentPlayer().SendD0BundleUpgradeEvent();
    PlayerDataManager::Instance().SaveGame(false);
    ReportCard("CardUpgrade", *card, upgradeCost, gameFeature);
}

// Raises the card by one level in place and takes its pair out of the library. It checks no
// library or deck limits, so the caller must have settled those.
void GameManager::FuseCards(const CardPtr& card, const CardPtr& fusionPair, const std::string& gameFeature,
                            int upgradeCost) {
    card->IncreaseCardToLevel(card->CardLevel + 1);
    CurrentPlayer().RemoveCardFromLibrary(fusionPair);
    ++CurrentPlayer().FusedCards;
    if (card->IsChampionCard()) CountLevelReached(*card);
    AchievementManager::Instance().CheckAchievementCompletion(AchievementTypes::Fuse);
    PlayerDataManager::Instance().SaveGame(false);
    ReportCard("CardUpgrade", *card, upgradeCost, gameFeature);
}

void UpgradeRecycleController::RefreshLibraries() {
    RefreshUpgradeLibrary();
    RefreshRecycleLibrary();
}

void UpgradeRecycleController::RefreshUpgradeLibrary() {
    // The assignment copies the player's library into the field, and the reference then names that
    // copy. Adding unowned cards and reordering therefore leave the player's own list as it is.
    CardList& cards = UpgradeFilteredLibrary = CurrentPlayer().Library;
    Utility::AddUnownedFragmentCards(cards, CurrentPlayer());
    if (!TutorialManager::Instance().IsUpgradeTutorialActive()) return;
    CardList tutorialCards = TakeTutorialCards(cards);
    PutStarterCopiesLast(tutorialCards);
    cards.insert(cards.begin(), tutorialCards.begin(), tutorialCards.end());
}

void UpgradeRecycleController::RefreshRecycleLibrary() {
    CardList& cards = RecycleFilteredLibrary = CurrentPlayer().Library;
    const CardList& boosts = CurrentPlayer().GetUpgradeAlchemyCards();
    // Boosts go in front in reverse, so the last one in the player's list comes first. Boosts a, b
    // and library x, y give b, a, x, y. A tutorial card taken out below then goes ahead of them
    // all.
    cards.insert(cards.begin(), boosts.rbegin(), boosts.rend());
    if (!TutorialManager::Instance().IsRecycleTutorialActive()) return;
    const CardList tutorialCards = TakeTutorialCards(cards);
    cards.insert(cards.begin(), tutorialCards.begin(), tutorialCards.end());
}

CardPtr UpgradeRecycleController::UpgradeTutorialCard() const {
    return CardAt(UpgradeFilteredLibrary, TutorialInfo().UpgradeCardIndex);
}

CardPtr UpgradeRecycleController::RecycleTutorialCard() const {
    return CardAt(RecycleFilteredLibrary, TutorialInfo().RecycleCardIndex);
}

// Leaves FusionPairCardModel untouched, so a pair from an earlier selection stays until
// CalculateFusionPair or a cancel resets it.
void UpgradeRecycleController::OnCardClickedForUpgrade(CardPtr card, int requestedLevel) {
    // An upgrade changes the selected card in place, so its earlier state has to be copied now to
    // be available afterwards.
    OriginalCardModelSelectedForUpgrade = AlchemyCard::CopyCard(card);
    CardModelSelectedForUpgrade = card;
    IsCardMaxOut = card->IsMaxLevel();
    if (IsCardMaxOut) {
        IsResultCardMaxOut = CanAffordUpgrade = false;
        TargetLevel = CardUpgradeCost = 0;
        return;
    }
    if (card->IsFragmentCard()) {
        PriceFragmentUpgrade();
    } else {
        PriceDustUpgrade(requestedLevel);
    }
    IsResultCardMaxOut = TargetLevel >= card->MaxLevel();
}

void UpgradeRecycleController::PriceFragmentUpgrade() {
    const AlchemyCard& card = *CardModelSelectedForUpgrade;
    TargetLevel = card.IsUnowned() ? 1 : card.CardLevel + 1;
    CardUpgradeCost = AlchemyCard::GetFragmentsNeededForLevel(TargetLevel);
    // The cost covers one level, but the fragment count is never reduced, so it is compared with
    // the total for the target level. If levels 1 and 2 took 10 and 20 fragments, level 2 would
    // cost 20 and need a count of 30.
    CanAffordUpgrade = CurrentPlayer().GetFragmentsForCard(card.CardName()) >=
                       AlchemyCard::GetFragmentsNeededToReachLevel(TargetLevel);
}

void UpgradeRecycleController::PriceDustUpgrade(int requestedLevel) {
    const AlchemyCard& card = *CardModelSelectedForUpgrade;
    TargetLevel = card.CardLevel + 1;
    // In the free steps the requested level is ignored and the target stays at the next level.
    if (TutorialManager::Instance().UpgradeTutorialCurrentStep() < FirstPaidTutorialStep) {
        CardUpgradeCost = 0;
        CanAffordUpgrade = true;
        return;
    }
    // Climbs towards the requested level and stops before a fusion level. If 4 were one, a level 1
    // card asked for 5 would get target 3. When the very next level is a fusion level, the loop
    // ends at once and the target stays on it, which gives the fusion its price. A request of 0
    // never enters the loop.
    for (int level = TargetLevel; level <= requestedLevel && !IsFusionLevel(level); ++level) TargetLevel = level;
    CardUpgradeCost = card.GetDustNeededForUpgrade(TargetLevel);
    CanAffordUpgrade = CurrenciesManager::Instance().DustBalance() >= CardUpgradeCost;
}

// The card is raised before OnCardUpgraded, which reads the new level. The selection fields keep
// their values afterwards, so the result can still be compared with the original card.
void UpgradeRecycleController::UpgradeSelectedCard() {
    if (CardModelSelectedForUpgrade->IsFragmentCard()) {
        UpgradeWithFragments();
    } else {
        UpgradeWithDust();
    }
    GameManager::Instance().OnCardUpgraded(CardModelSelectedForUpgrade, CardUpgradeCost, UpgradeFeature);
    RefreshLibraries();
}

void UpgradeRecycleController::UpgradeWithFragments() {
    const CardPtr& card = CardModelSelectedForUpgrade;
    Player& player = CurrentPlayer();
    // The first level of an unowned card is reached by gaining the card itself, so it joins the
    // fragment cards and the library instead of being upgraded.
    if (card->IsUnowned()) {
        card->SetOwned();
        player.AddFragmentCard(card);
        player.AddCardToLibrary(card, UpgradeFeature);
    } else {
        card->UpgradeFragmentCard(CardUpgradeCost);
    }
    // The total is a running count: levels are thresholds, and only the report sees fragments spent.
    const int total = player.GetFragmentsForCard(card->CardName());
    Analytics().SendResourceChangeEvent(card->CardName() + " fragment", SpentCategory, CardUpgradeCost, total,
                                        total - CardUpgradeCost, UpgradeFeature, nullptr, card->CardName());
}

void UpgradeRecycleController::UpgradeWithDust() {
    AlchemyCard& card = *CardModelSelectedForUpgrade;
    CurrenciesManager::Instance().SpendDust(CardUpgradeCost, UpgradeFeature, SpentCategory, nullptr, card.CardName());
    // The number of steps is fixed before the first upgrade, since the card's level changes during
    // the loop. Level 2 with target 4 gives two steps, and the target is capped at the card's
    // maximum.
    for (int steps = std::min(card.MaxLevel(), TargetLevel) - card.CardLevel; steps > 0; --steps) card.UpgradeCard();
}

// Returns the upgrade and fusion fields to their unselected state. The card lists and the recycle
// selection are left alone.
void UpgradeRecycleController::OnCancelUpgradeOrFusion() {
    OriginalCardModelSelectedForUpgrade = CardModelSelectedForUpgrade = FusionPairCardModel = nullptr;
    IsCardMaxOut = IsResultCardMaxOut = CanAffordUpgrade = false;
    TargetLevel = CardUpgradeCost = 0;
    fusionDecksLimited.clear();
}

bool UpgradeRecycleController::IsReadyForFusion() const {
    const CardPtr& card = CardModelSelectedForUpgrade;
    return card && !card->IsFragmentCard() && IsFusionLevel(card->CardLevel + 1);
}

/// Looks right and left in turn, around the ends of the list.
CardPtr UpgradeRecycleController::FindNearestTwin(int position) const {
    const AlchemyCard& selected = *CardModelSelectedForUpgrade;
    const int count = static_cast<int>(UpgradeFilteredLibrary.size());
    // Distances run up to the full count, so each index is reached even when the search starts
    // from -1. An empty list skips the loop, and with it the modulo by zero.
    for (int distance = 1; distance <= count; ++distance) {
        for (const int offset : {distance, -distance}) {
            // C++ keeps the sign of a negative dividend, so two counts are added first. With 5
            // cards, start -1 and distance 5 to the left, -6 + 10 gives index 4, while adding one
            // count would leave -1.
            const int index = (position + offset + 2 * count) % count;
            const CardPtr& card = UpgradeFilteredLibrary[index];
            // The wrap can come back to the start, so the selected card's own index is ruled out.
            // A start of -1 rules out nothing.
            if (index != position && !card->IsFragmentCard() && card->CardName() == selected.CardName() &&
                card->CardLevel == selected.CardLevel && card->CardRarity == selected.CardRarity)
                return card;
        }
    }
    return nullptr;
}

// Sets a pair only if the selected card is in the upgrade list and has a twin there. In the other
// cases the pair stays null, so check it before fusing.
void UpgradeRecycleController::CalculateFusionPair() {
    FusionPairCardModel = nullptr;
    if (!IsReadyForFusion()) return;
    const auto selected = std::ranges::find(UpgradeFilteredLibrary, CardModelSelectedForUpgrade);
    const bool isListed = selected != UpgradeFilteredLibrary.end();
    const CardPtr twin = FindNearestTwin(isListed ? static_cast<int>(selected - UpgradeFilteredLibrary.begin()) : -1);
    if (!twin) return;
    if (!isListed) {
        // The selected card isn't in the list, so the match becomes the selection and not the
        // pair. Another call can then look for a twin of the new selection.
        CardModelSelectedForUpgrade = twin;
        Log::Error("[Fusion] Selected card not found, replacing with found match.");
    } else if (twin == CardModelSelectedForUpgrade) {
        Log::Error("[Fusion] Picked exact same card for pair, undoing pair selection. ");
    } else {
        FusionPairCardModel = twin;
    }
}

// Needs a selected card and its pair. Both limits are tested before anything is changed, so a
// refused fusion leaves the library and decks as they were.
UpgradeRecycleController::FusionResult UpgradeRecycleController::FuseCards() {
    Player& player = CurrentPlayer();
    // A fusion costs the library one card, so a library exactly at the minimum is already too
    // small.
    if (std::ssize(player.Library) <= Player::DeckSettings().MinimumDeckSize) return FusionResult::LibraryLimit;

    // In these the fused card takes its pair's place.
    std::vector<int> replacementDecks = player.GetDecksContainingCard(FusionPairCardModel);
    // Decks that hold both cards drop out, since the fused card is already there. With the pair in
    // decks 1 and 3 and the selected card in 3, just deck 1 gets a replacement.
    for (const int deck : player.GetDecksContainingCard(CardModelSelectedForUpgrade))
        std::erase(replacementDecks, deck);

    fusionDecksLimited.clear();
    player.CanRemoveCards({FusionPairCardModel}, fusionDecksLimited);
    // Replacement decks keep their size, so their limits don't count. That is why the answer is
    // read from the filtered list and not from CanRemoveCards.
    for (const int deck : replacementDecks) std::erase(fusionDecksLimited, deck);
    if (!fusionDecksLimited.empty()) return FusionResult::DeckLimit;

    // Must come before FuseCards, which saves the game, so that the save follows the deck change.
    for (const int deck : replacementDecks) player.SavedDecks[deck].push_back(CardModelSelectedForUpgrade);
    GameManager::Instance().FuseCards(CardModelSelectedForUpgrade, FusionPairCardModel, UpgradeFeature,
                                      CardUpgradeCost);
    RefreshLibraries();
    return FusionResult::Success;
}

UpgradeRecycleController::RecycleSelectionResult UpgradeRecycleController::OnCardClickedForRecycle(const CardPtr& card,
                                                                                                   bool force) {
    // Deselecting comes first and skips the limits, so a selected card can always be taken back.
    // DustRefund stays the sum of the selected cards' values.
    if (std::erase(CardsSelectedForRecycle, card) > 0) {
        DustRefund -= card->GetDustValue();
        return RecycleSelectionResult::CardDeselected;
    }
    if (const auto obstacle = FindRecycleObstacle(card, force)) return *obstacle;
    CardsSelectedForRecycle.push_back(card);
    DustRefund += card->GetDustValue();
    return RecycleSelectionResult::CardSelected;
}

// Returns the first obstacle found, or nothing when the card may be selected, so the order of the
// tests decides which reason the player sees.
std::optional<UpgradeRecycleController::RecycleSelectionResult> UpgradeRecycleController::FindRecycleObstacle(
    const CardPtr& card, bool force) {
    using enum RecycleSelectionResult;
    const Player& player = CurrentPlayer();
    const bool inTutorial = TutorialManager::Instance().IsRecycleTutorialActive();
    // Force and the tutorial silence the questions only. A call forced after CombosLimit also
    // skips NeedsConfirmation further down.
    const auto asks = [&](const char* question) { return !force && !inTutorial && player.CheckShowPopup(question); };

    if (card->IsChampionCard()) {
        // Replaced for each champion card tested. A champion in no deck goes on to the remaining
        // tests.
        championDecksLimited = player.GetDecksContainingCard(card);
        if (!championDecksLimited.empty()) return ChampionInDeck;
    }
    if (card->IsFragmentCard()) return OnyxCardLimit;
    if (std::ssize(CardsSelectedForRecycle) >= GameSettings().RecycleLimit) return AmountLimit;
    if (player.IsProtectedStarterCard(card)) return StarterCardLimit;
    if (player.Level < GameSettings().ComboCardConsumeLevel && asks(Player::ConfirmRecycleComboLimit) &&
        IsLastCopyWithOpenCombos(card))
        return CombosLimit;
    if (WouldShrinkLibraryTooFar(card)) return LibrarySizeLimit;
    if (CurrenciesManager::Instance().DustBalance() >= GameSettings().DustBalanceCap) return DustLimit;
    // The tutorial skips this test, and RecycleCards validates the saved decks after each removal
    // instead.
    if (!inTutorial && WouldShrinkDeckTooFar(card)) return DeckSizeLimit;
    if (asks(Player::ConfirmRecycle) && !card->IsUpgrade() && (card->IsRarityDiamond() || card->CardLevel > 1))
        return NeedsConfirmation;
    return std::nullopt;
}

// True when combos with this card are still unlearned and recycling it would use up the last copy.
// With 3 owned and 2 already selected, 3 <= 2 + 1 holds. No entry in LearnedCombos counts as none
// learned.
bool UpgradeRecycleController::IsLastCopyWithOpenCombos(const CardPtr& card) const {
    const Player& player = CurrentPlayer();
    const auto* learned = player.LearnedCombos.Find(card->CardName());
    const int learnedCount = learned ? static_cast<int>(learned->size()) : 0;
    const auto selectedCopies = std::ranges::count(CardsSelectedForRecycle, card->CardName(), &AlchemyCard::CardName);
    return learnedCount < ComboManager::Instance().ComboCountForCard(card) &&
           player.GetNumberOwned(card->CardName()) <= selectedCopies + 1;
}

bool UpgradeRecycleController::WouldShrinkLibraryTooFar(const CardPtr& card) const {
    // The added 1 is the card being tested, and boost cards are not counted. With a minimum of 10,
    // a library of 12 and two ordinary cards selected, 12 - 3 leaves 9, so the card is refused.
    const auto leaving = std::ranges::count(CardsSelectedForRecycle, false, &AlchemyCard::IsUpgrade) + 1;
    return !card->IsUpgrade() && std::ssize(CurrentPlayer().Library) - leaving < Player::DeckSettings().MinimumDeckSize;
}

bool UpgradeRecycleController::WouldShrinkDeckTooFar(const CardPtr& card) {
    if (!CurrentPlayer().DeckContainsAlchemyCard(card)) return false;
    // Tests the whole selection together with the new card, since cards that could each leave a
    // deck alone may be too many at once.
    CardList leaving = CardsSelectedForRecycle;
    leaving.push_back(card);
    recycleDecksLimited.clear();
    return !CurrentPlayer().CanRemoveCards(leaving, recycleDecksLimited);
}

void UpgradeRecycleController::ClearRecycleCards() {
    CardsSelectedForRecycle.clear();
    recycleDecksLimited.clear();
    DustRefund = 0;
}

// Stops at the first card that can't be removed. Cards recycled before it stay recycled and their
// dust stays paid, so Error can mean a partly finished run. In either case the selection is
// cleared, the game saved and the lists rebuilt.
UpgradeRecycleController::RecycleResult UpgradeRecycleController::RecycleCards() {
    Player& player = CurrentPlayer();
    RecycleResult result = RecycleResult::Success;
    for (const CardPtr& card : CardsSelectedForRecycle) {
        const int value = card->GetDustValue();
        if (!player.RemoveCardFromLibrary(card)) {
            result = RecycleResult::Error;
            break;
        }
        if (TutorialManager::Instance().IsRecycleTutorialActive()) player.ValidateSavedDecks();
        CurrenciesManager::Instance().EarnedDust(value, "recycling", SpentCategory, nullptr, card->DisplayName);
        ReportCard("CardRecycle", *card, value);
    }
    ClearRecycleCards();
    PlayerDataManager::Instance().SaveGame(false);
    RefreshLibraries();
    return result;
}

// The lists are copies, so the added boost cards show up in them only after a refresh.
void UpgradeRecycleController::AddPostRecycleFTUEUpgradeBoostCards() {
    TutorialManager::Instance().AddPostRecycleFTUEUpgradeBoostCards();
    RefreshLibraries();
}

}  // namespace Halvery::Vantrel
