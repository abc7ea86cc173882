/*
 * Sets up a game with a loaded player, so that rules can be tested without a login or screens. The
 * base constructor prepares the combos and makes the player the local one, and StarterFixture then
 * builds on that by choosing a class. UseSmallCatalogue may follow in a test: it swaps the game
 * data and rebuilds the combos, but keeps the player that was made before.
 */
#include "support/game/player_fixture.hpp"

#include "app/data/constants.hpp"
#include "app/net/time_manager.hpp"
#include "cards/model/card_info.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

struct SmallCard {
    const char* Name;
    AlchemyCardType Type;
    const char* Rarity;
    /// Both attack and defence.
    int Stat;
};

// Every rarity has a hero or an action beside a final form, and the combos in UseSmallCatalogue
// join these names, so a renamed card must change there too.
constexpr SmallCard SmallCards[] = {
    {"Knight", AlchemyCardType::Hero, "Common", 5},        {"Witch", AlchemyCardType::Hero, "Uncommon", 3},
    {"Axe", AlchemyCardType::Action, "Common", 2},         {"Bow", AlchemyCardType::Action, "Rare", 4},
    {"Magic", AlchemyCardType::Action, "Common", 1},       {"Raider", AlchemyCardType::FinalForm, "Common", 10},
    {"Ranger", AlchemyCardType::FinalForm, "Uncommon", 6}, {"Oracle", AlchemyCardType::FinalForm, "Rare", 20},
};

}  // namespace

PlayerFixture::PlayerFixture() {
    GameData().Settings().ShowErrorPopup = false;
    Combos().Initialize();
    player = Player::CreateNewPlayer(7, "", "test");
    PlayerDataManager::Instance().ReplaceLocalPlayer(player);
}

DateTime PlayerFixture::Now() {
    return TimeManager::Instance().GetCurrentTime();
}

CardPtr PlayerFixture::Card(const std::string& name, int level) {
    CardPtr card = MakeCard(name);
    card->UpgradeToLevel(level);
    return card;
}

CardPtr PlayerFixture::Own(const std::string& name, int level) {
    CardPtr card = Card(name, level);
    player->AddCardToLibrary(card, "test");
    return card;
}

// Call it before making cards, so that they come from the few above.
void PlayerFixture::UseSmallCatalogue() {
    // Released before the loop, whose entries must land in the instance that the tests go on to
    // use.
    Constants::Release();
    auto& cards = GameData().AlchemyCardData();
    cards.clear();
    for (const auto& [name, type, rarity, stat] : SmallCards) {
        // The number is taken before the card goes in, so Knight gets 1 and Oracle gets 8.
        const std::string number = std::to_string(cards.size() + 1);
        cards[name] = {.Attack = stat,
                       .CardNum = number,
                       .Defense = stat,
                       .DisplayName = name,
                       .Rarity = rarity,
                       .CardType = type};
        Constants::Instance().CardNumberLookup[name] = number;
        Constants::Instance().ReverseCardNumberLookup[number] = name;
        Constants::Instance().RarityList[rarity].push_back(name);
    }
    // Each entry names a hero, an action and the final form that they make.
    GameData().ComboData() = {{"raider", "Knight", "Axe", "Raider", 0},
                              {"ranger", "Knight", "Bow", "Ranger", 4},
                              {"oracle", "Witch", "Magic", "Oracle", 1, ComboGroupType::QUIB_Starter}};
    // The constructor has already initialised the combos from the full data, so they are built
    // again from the list above.
    ComboManager::Release();
    Combos().Initialize();

    SettingsData& settings = GameData().Settings();
    settings.CardLevelSettings.CardFusionLevels = {3, 6, 9};
    settings.DeckSettings.MinimumDeckSize = 4;
}

StarterFixture::StarterFixture() {
    player->SetInitialThaumerType(ThaumerType::Attack);
}

void StarterFixture::FinishTutorials() {
    for (const std::string& tag : GameData().Settings().EnabledFTUESequences) {
        TutorialManager::Instance().SaveFTUEProgress(tag, TutorialManager::FTUEStepsCompleted);
    }
}

// Keeps the order of the cards and names a card once for each copy.
std::vector<std::string> NamesOf(const CardList& cards) {
    std::vector<std::string> names;
    for (const CardPtr& card : cards) names.push_back(card->CardName());
    return names;
}

}  // namespace Halvery::Vantrel
