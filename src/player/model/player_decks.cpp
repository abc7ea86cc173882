/*
 * Manages the deck slots and converts the defence deck and learned combos to and from the text of
 * an arena profile. A slot is one index shared by `SavedDecks`, `UsedDecks`, `SavedThaumerPowers`
 * and `SavedDeckNames`, and `ResizeDeckSlots` brings these lists into line with the settings.
 * `CurrentDeckSaveIndex` picks the deck being played, whose power is also held in `PVPPowerName`.
 * `DeckSaveIndices` separately remembers a slot for each purpose, such as the arena defence.
 */
#include <algorithm>

#include "app/data/constants.hpp"
#include "app/data/feature_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "cards/model/card_utility.hpp"
#include "engine/core/text.hpp"
#include "events/portal_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"

namespace Halvery::Vantrel::Models {
namespace {

// One card of an arena profile is a single number: fused, onyx, four digits of card number and two of level.
constexpr int NumberPlace = 100;
constexpr int OnyxPlace = 1'000'000;
constexpr int FusedPlace = 10'000'000;

// Card 1234 at level 5, onyx and fused, gives 5 + 123400 + 1000000 + 10000000 = 11123405. The
// level must stay below 100 and the card number below 10000, or they would run into the next
// place.
int EncodeCard(const AlchemyCard& card) {
    return card.CardLevel + NumberPlace * card.CardNumberInt() + (card.IsRarityOnyx() ? OnyxPlace : 0) +
           (card.IsFused() ? FusedPlace : 0);
}

CardPtr DecodeCard(int code) {
    // For 11123405 the remainder 123405 divided by 100 gives 1234. The number is looked up without
    // leading zeros.
    const auto* name =
        Constants::Instance().ReverseCardNumberLookup.Find(std::to_string(code % OnyxPlace / NumberPlace));
    if (!name) return nullptr;
    CardPtr card = MakeCard(*name);
    // The parity test separates the onyx digit from the fused one above it: 11 is odd and means
    // onyx, 10 is even and does not.
    if (code / OnyxPlace % 2 == 1) card->BoostToOnyx(!card->IsComboCard());
    card->IncreaseCardToLevel(code % NumberPlace);
    return card;
}

// An empty list gives no value instead of an empty text, so callers can tell that there is nothing
// to send.
std::optional<std::string> JoinedOrNone(const auto& parts) {
    return parts.empty() ? std::nullopt : std::optional(Join(parts, ","));
}

bool IsIndexOf(const auto& list, int index) {
    return index >= 0 && index < std::ssize(list);
}

bool CanSelectAndNameDecks() {
    return GameSettings().IsHiddenFeatureEnabled(Constants::DeckSelectAndNamingFeature);
}

}  // namespace

void Player::ResizeDeckSlots() {
    // A setting of 0 would leave no current deck to play or edit.
    const int count = std::max(DeckSettings().MaximumNumberOfDecks, 1);
    const auto decks = std::ssize(SavedDecks);
    if (decks > count) {
        // The surplus is measured on `SavedDecks`, and the minimum keeps a shorter list from being
        // erased past its start. Going from 6 slots to 4 removes the last 2 entries of each list;
        // a list with one entry becomes empty and is filled up again below.
        const auto trim = [surplus = decks - count](auto& list) {
            list.erase(list.end() - std::min(surplus, std::ssize(list)), list.end());
        };
        trim(UsedDecks);
        trim(SavedDecks);
        trim(SavedThaumerPowers);
    } else if (decks < count) {
        const auto missing = static_cast<std::size_t>(count - decks);
        UsedDecks.insert(UsedDecks.end(), missing, false);
        SavedDecks.resize(count);
        SavedThaumerPowers.insert(SavedThaumerPowers.end(), missing, std::string{});
    }
    // A deck without its mark or its power could not be switched to.
    if (UsedDecks.size() < SavedDecks.size()) UsedDecks.resize(SavedDecks.size());
    if (SavedThaumerPowers.size() < SavedDecks.size()) SavedThaumerPowers.resize(SavedDecks.size());
    // Only missing names get a default, so names the player chose are kept. The resize after the
    // loop cuts those beyond the last slot.
    for (int index = std::ssize(SavedDeckNames); index < count; ++index)
        SavedDeckNames.push_back(GetDefaultDeckName(index));
    SavedDeckNames.resize(count);
    // The current slot may have just been trimmed away, in which case the first one takes over.
    if (CurrentDeckSaveIndex >= count) CurrentDeckSaveIndex = 0;
}

int Player::DecksCount() const {
    return DeckSlotsUnlocked ? DeckSettings().MaximumNumberOfDecks : 1;
}

int Player::GetSavedDeckSize(int index) const {
    // While the slots are locked the index is ignored and the current deck is measured.
    return static_cast<int>((DeckSlotsUnlocked ? GetDeckByIndex(index) : Deck()).size());
}

const CardList& Player::GetDeckByIndex(int index) const {
    if (IsIndexOf(SavedDecks, index) && index < DeckSettings().MaximumNumberOfDecks) return SavedDecks[index];
    Log::Error("GetDeckByIndex: Bad deck index: {}", index);
    // Static, because the caller receives a reference that must outlive this call.
    static const CardList none;
    return none;
}

void Player::SwitchToDeck(int index) {
    // An empty current deck is refused, as it would be copied into an unused slot and mark that
    // slot as used.
    if (!IsIndexOf(SavedDecks, CurrentDeckSaveIndex) || Deck().empty()) {
        Log::Error("[Player] Trying to fill deck slots but current deck data is missing!");
        return;
    }
    // The equipped power must stay with the slot it was chosen for, or the switch would drop it; older saves
    // hold it only in PVPPowerName.
    SavedThaumerPowers.at(CurrentDeckSaveIndex) = PVPPowerName;
    // The copy has to come before the current index changes, because `Deck()` follows that index.
    // An index out of range throws here, while the old slot is still current.
    if (!UsedDecks.at(index)) {
        SavedDecks.at(index) = Deck();
        UsedDecks[index] = true;
    }
    CurrentDeckSaveIndex = index;
    // Only the cards are copied to a new slot, not the power: the player gets whatever power the
    // target slot holds, which may be none.
    PVPPowerName = SavedThaumerPowers.at(index);
}

void Player::UpdateSavedDeckName(std::string name, int index) {
    if (IsIndexOf(SavedDeckNames, index)) {
        SavedDeckNames[index] = std::move(name);
    } else {
        Log::Error("UpdateSavedDeckName: deckIndex: {} invalid. NumDecks: {}", index, SavedDecks.size());
    }
}

std::string Player::GetDeckNameForIndex(int index) const {
    return CanSelectAndNameDecks() && IsIndexOf(SavedDeckNames, index) ? SavedDeckNames[index]
                                                                       : GetDefaultDeckName(index);
}

std::string Player::GetDefaultDeckName(int deckIndex) {
    // Slots count from 0 but are shown from 1, so index 0 appears as number 1.
    return Localized("UI_DeckScreen_DeckSlot", {{"number", std::to_string(deckIndex + 1)}});
}

void Player::SetPVPPowerName(std::string powerName) {
    PVPPowerName = std::move(powerName);
    // Writes the slot's copy too, so that it agrees with `PVPPowerName` without waiting for a deck
    // switch.
    if (IsIndexOf(SavedThaumerPowers, CurrentDeckSaveIndex)) SavedThaumerPowers[CurrentDeckSaveIndex] = PVPPowerName;
}

const std::string& Player::PVPPowerNameForDeck(int index) const {
    // The current slot is answered from `PVPPowerName`, which is the live value. An index out of
    // range gets that power too.
    return index != CurrentDeckSaveIndex && IsIndexOf(SavedThaumerPowers, index) ? SavedThaumerPowers[index]
                                                                                 : PVPPowerName;
}

void Player::UpdateEditDeckLastVisit() {
    LastEditDeckVisit = TimeManager::Instance().GetCurrentTime();
}

int Player::GetDeckIndex(std::string_view key) {
    // `emplace` keeps an existing entry, so a key first asked for while slot 2 is current stays on
    // slot 2 when the player switches decks, until `UpdateSavedDeckIndex` moves it.
    return DeckSaveIndices.emplace(key, CurrentDeckSaveIndex).first->second;
}

void Player::UpdateSavedDeckIndex(std::string_view key, int index) {
    DeckSaveIndices[key] = index;
    // The new index must be stored first, because `DefenseDeck` reads it back through
    // `GetDeckIndex`.
    if (key == ToString(DeckSelectSaveKey::ArenaDefense)) PlayerDeckStrength = GetDeckStrength(DefenseDeck());
    FeatureManager::Instance().GetFeatures();
}

int Player::GetAttackDeckIndexByGameMode(DeckSelectGameMode mode) {
    const PortalEventPtr portal =
        mode == DeckSelectGameMode::Events ? PortalManager::Instance().SelectedPortal : nullptr;
    return GetDeckIndex(
        StaticUtility::GetDeckSelectConfiguration(mode, portal ? portal->SaveName : "").AttackDeckSaveKey);
}

void Player::CleanUpUnusedEventDecks() {
    for (const PortalEventPtr& event : PortalManager::Instance().GetAllInactivePortalEvents()) {
        // Forgets only which slot the event used; the deck itself stays in `SavedDecks`.
        DeckSaveIndices.erase(StaticUtility::GetEventDeckSelectIndicesKey(event->SaveName));
    }
}

bool Player::DeckContainsAlchemyCard(const CardPtr& card) const {
    return std::ranges::any_of(SavedDecks, [&](const CardList& deck) { return HoldsCard(deck, card); });
}

std::vector<int> Player::GetDecksContainingCard(const CardPtr& card) const {
    std::vector<int> indices;
    // Goes through all slots, including unused and locked ones, and gives the indexes in rising
    // order.
    for (int index = 0; index < std::ssize(SavedDecks); ++index) {
        if (HoldsCard(SavedDecks[index], card)) indices.push_back(index);
    }
    return indices;
}

int Player::GetAmountOfCardCopiesForDeck(const CardPtr& card, const CardList& deck) {
    // Copies are matched by name, so two cards of one name count together even at different
    // levels.
    return static_cast<int>(std::ranges::count(deck, card->CardName(), &AlchemyCard::CardName));
}

bool Player::IsDeckInUse(int index) const {
    // The first slot needs no unlocking, but like the others it must carry its used mark.
    return (index == 0 || DeckSlotsUnlocked) && IsIndexOf(UsedDecks, index) && UsedDecks[index];
}

void Player::ValidateSavedDecks() {
    // Until the main tutorial is completed, decks may stay below the minimum size.
    if (GetUserFlag<int>(TutorialManager::FTUEMainTutorial) < TutorialManager::FTUEStepsCompleted) return;
    const int minimum = DeckSettings().MinimumDeckSize;
    for (int index = 0; index < std::ssize(SavedDecks); ++index) {
        CardList& deck = SavedDecks[index];
        if (!IsDeckInUse(index) || std::ssize(deck) >= minimum) continue;
        // A failure in one deck is caught here so that the remaining decks are still checked. The
        // size is tested again afterwards, since `OptimizeDeck` can also fall short without
        // throwing.
        try {
            OptimizeDeck(deck);
        } catch (const std::exception& failure) {
            Log::Error("Error optimizing player deck that was below min deck size: {}", failure.what());
        }
        if (std::ssize(deck) < minimum) {
            Log::Error(
                "Validate Saved Decks failed for SavedDeckIdx[{}]; Reason = Deck size[{}] below minimum deck size[{}]",
                index, deck.size(), minimum);
        }
    }
}

// Not const, because asking for the defence slot the first time records it. Without deck selection
// the current deck also defends.
const CardList& Player::DefenseDeck() {
    return CanSelectAndNameDecks() ? GetDeckByIndex(GetDeckIndex(ToString(DeckSelectSaveKey::ArenaDefense))) : Deck();
}

std::optional<std::string> Player::ConvertDefenseDeckToServerStr() {
    const CardList& deck = DefenseDeck();
    PlayerDeckStrength = GetDeckStrength(deck);
    std::vector<int> codes;
    for (const CardPtr& card : deck) codes.push_back(EncodeCard(*card));
    return JoinedOrNone(codes);
}

std::optional<std::string> Player::ConvertCombosToServerStr() const {
    const auto& numbers = Constants::Instance().CardNumberLookup;
    std::vector<std::string> pairs;
    for (const auto& [cardName, partners] : LearnedCombos) {
        const std::string* number = numbers.Find(cardName);
        if (!number) continue;
        for (const auto& [partnerName, isLearned] : partners) {
            // A pair is written only when both cards have a number, as in "12_34"; the others are
            // left out.
            if (const std::string* partner = numbers.Find(partnerName)) pairs.push_back(*number + "_" + *partner);
        }
    }
    return JoinedOrNone(pairs);
}

ServerDeck Player::GetDeckForServerStr(std::string_view text) {
    ServerDeck deck;
    for (const std::string& element : Split(text, ',')) {
        const std::optional<int> code = ParseInt(element);
        // Elements that are not numbers or name no known card are skipped, so the deck can be
        // shorter than the text. The strength below covers only the cards that were decoded.
        if (CardPtr card = code ? DecodeCard(*code) : nullptr) deck.Cards.push_back(std::move(card));
    }
    deck.DeckStrength = GetDeckStrength(deck.Cards);
    return deck;
}

LearnedComboMap Player::GetLearnedCombosForServerStr(std::string_view text) {
    const auto& names = Constants::Instance().ReverseCardNumberLookup;
    LearnedComboMap combos;
    for (const std::string& element : Split(text, ',')) {
        const std::vector<std::string> numbers = Split(element, '_');
        // Needs two known numbers: from "12_34,7" the 7 is dropped, and parts after the second are
        // ignored.
        if (numbers.size() < 2 || !names.contains(numbers[0]) || !names.contains(numbers[1])) continue;
        combos[names.at(numbers[0])][names.at(numbers[1])] = true;
    }
    return combos;
}

// The strength is the average power per card, so decks of different sizes compare: powers of 10
// and 15 give 12.5. An empty deck gives 0, which avoids a division by zero.
float Player::GetDeckStrength(const CardList& deck) {
    int power = 0;
    for (const CardPtr& card : deck) power += card->TotalPower();
    return deck.empty() ? 0 : static_cast<float>(power) / static_cast<float>(deck.size());
}

}  // namespace Halvery::Vantrel::Models
