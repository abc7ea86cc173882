/*
 * Checks that a player's save survives being written, read back, upgraded and damaged. The fixture
 * deals a known starter set, SaveWith replaces members of that player's saved document, and Reload
 * sends the result through Player::GetPlayerFromJSON, so a test names just the members it
 * disturbs. That call gives either a player or the errors that made the text unusable; damage it
 * can tolerate ends in the log instead. Changes to the shared game data stay in force for later
 * loads in the same test.
 */
#include "adventure/pelk_goblin_manager.hpp"
#include "app/data/starter_deck_info.hpp"
#include "cards/model/card_utility.hpp"
#include "support/game/player_fixture.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

class SaveDocument : public PlayerFixture {
protected:
    SaveDocument() {
        UseSmallCatalogue();
        // The starter entry must be edited before SetInitialThaumerType deals from it. The player
        // then owns six cards, with the four of the deck first in the library.
        StarterDeckInfo& starter = GameData().StarterDeckData().at("Fire");
        starter.Deck = {"Knight", "Axe", "Axe", "Witch"};
        starter.Library = {"Magic", "Bow"};
        starter.ResearchedComboGroup = ComboGroupType::QUIB_Starter;
        player->SetInitialThaumerType(ThaumerType::Attack);
    }

    /// The player's save with these members in place of its own.
    std::string SaveWith(std::string_view members) {
        // Members are replaced whole and not merged, so a nested object must be given complete. An
        // empty argument becomes {} and leaves the save as it was.
        JsonObject document = ParseJson(player->GetSaveJSON()).value().as_object();
        const Json changes = ParseJson(fmt::format("{{{}}}", members)).value();
        for (const auto& member : changes.as_object()) document[member.key()] = member.value();
        return WriteJson(document);
    }

    PlayerPtr Reload(std::string_view members = {}) {
        PlayerPtr loaded = Player::GetPlayerFromJSON(SaveWith(members)).Player;
        // Stops the test with a clear reason instead of letting it use a null player.
        if (!loaded) throw std::runtime_error("The save was refused");
        return loaded;
    }

    static std::string Stored(std::string_view name, int level, std::string_view flags = "{}") {
        return fmt::format(R"({{":AlchemyCard":{{"n":"{}","l":{},"f":{},"r":"Common"}}}})", name, level, flags);
    }
};

TEST_F(SaveDocument, ABlankRecordKeepsTheStoredSpellings) {
    const std::string text = WriteJson(ToJson(PlayerBlobVersioning::PlayerBlob{}));
    EXPECT_THAT(text, testing::StartsWith(
                          R"({"Version":8,"playerName":"Player","thaumerType":0,"pvpPlayerId":0,"userFlags":{},)"));
    // The names are part of the stored format, odd spelling included: writing
    // researcRequirementsMet in another way would no longer match existing saves.
    for (const char* member : {R"("goblinLocationPath":{"MapIndex":0})", R"("lastGoblinTime":{":NSDate":0})",
                               R"("goblinStreaks":[0,0,0,0,0])", R"("researcRequirementsMet":false)",
                               R"("lastEnergy":{":NSDate":-2147483648})"}) {
        EXPECT_THAT(text, HasSubstr(member));
    }
    for (const char* absent : {"cachedOpponents", "playerGUID", "goblinId", "firstDeck", "lteGatchaPrice"}) {
        EXPECT_THAT(text, testing::Not(HasSubstr(absent)));
    }
}

TEST_F(SaveDocument, TheTextIsThatOfTheDocumentsTree) {
    player->AddCardToLibrary(MakeUpgradeCard("Rare"), "test");
    // Holds what needs escaping or care in JSON: a quote, a backslash, a line break, a control
    // character and a letter outside ASCII. The \x01 escape ends before é because that is no hex
    // digit; a letter from a to f there would become part of it.
    player->Library.front()->SetCardFlag("note", std::string("a\"\\\n\x01é"));
    player->SavedDecks.push_back({nullptr, player->Library.front()});
    player->PlayerName = "Zoë \"the\"\tbold";
    // 0.1 has no exact binary form, so its digits agree only if both ways of writing treat the
    // float alike.
    player->SetUserFlag("share", 0.1f);
    player->AchievementList["Greed"] = true;
    player->CachedOpponents = JsonObject{{"low", JsonArray{1, nullptr}}};
    EXPECT_EQ(player->GetSaveJSON(), WriteJson(ToJson<PlayerBlobVersioning::PlayerBlob>(*player)));
}

TEST_F(SaveDocument, SavingWhatWasLoadedGivesTheSameText) {
    player->AddCardToLibrary(StaticUtility::CreateCustomCard("Raider:4:Onyx"), "test");
    player->AddCardToLibrary(MakeUpgradeCard("Rare"), "test");
    player->AddFragmentsForCard("Oracle", 12, "earned", "test");
    player->AddFragmentCard(Card("Oracle", 2));
    // Needs more than 32 bits, so a narrower integer on the way would show.
    player->SetUserFlag("big", std::int64_t{1} << 40);
    player->SetUserFlag("share", 0.1f);
    player->LootPityCounts["Gold"] = 3;
    player->PlayerServiceMessagesFlags[17] = InboxMessageFlags::Deleted;
    player->Research[0].SetResearchData({Now(), 60, "ranger"});
    player->AdventureWorldProgress["World3"].MapLocationProgress = {{{"Cave", {{"Bat", 2}}}}};
    player->UpdateEditDeckLastVisit();
    player->DiscoveredCards["Raider"] = Player::DiscoveredOldCardValue;
    player->ResearchAvailable.clear();
    player->CheckResearchAvailable();

    const PlayerPtr loaded = Reload();
    EXPECT_EQ(loaded->GetSaveJSON(), player->GetSaveJSON());
    EXPECT_EQ(loaded->GetSaveJSON(), WriteJson(ToJson<PlayerBlobVersioning::PlayerBlob>(*loaded)));
    EXPECT_THAT(loaded->GetSaveJSON(), HasSubstr(R"("lootPityCounts":{"Gold":{"Value":3}})"));
    EXPECT_EQ(loaded->Library.back()->AttackPower, 10 + 4 + 3);
    EXPECT_EQ(loaded->GetUserFlag<std::int64_t>("big"), std::int64_t{1} << 40);
    EXPECT_EQ(loaded->GetUpgradeAlchemyCards().at(0)->CardName(), "Gold Upgrade");
    EXPECT_EQ(loaded->GetFragmentCard("Oracle")->CardLevel, 2);
    // Pointers are compared. The save writes deck cards and library cards separately, so loading
    // must tie them together again; a deck of equal copies would fail here.
    EXPECT_EQ(loaded->Deck(), CardList(loaded->Library.begin(), loaded->Library.begin() + 4));
}

TEST_F(SaveDocument, EveryVersionLoadsToTheSameFacts) {
    for (int version = 0; version <= Player::CurrentVersion; ++version) {
        SCOPED_TRACE(version);
        int notices = 0;
        // 0 stands for a save whose version is null. Up to version 3 a pity count is a bare number
        // and from 4 on an object, so "Gold":4 and "Gold":{"Value":4} must both load as 4.
        const std::string text =
            SaveWith(fmt::format(R"("Version":{},"level":9,"lootPityCounts":{{"Gold":{}}})",
                                 version ? std::to_string(version) : "null", version <= 3 ? "4" : R"({"Value":4})"));
        const PlayerPtr loaded = Player::GetPlayerFromJSON(text, [&](const std::string&) { ++notices; }).Player;
        ASSERT_TRUE(loaded);
        // An older save gives one notice however many upgrades it passes through, and a current
        // one gives none.
        EXPECT_EQ(notices, version < Player::CurrentVersion);
        EXPECT_EQ(loaded->Version, Player::CurrentVersion);
        EXPECT_EQ(loaded->Level, 9);
        EXPECT_EQ(loaded->LootPityCounts.at("Gold"), 4);
        EXPECT_EQ(NamesOf(loaded->Library), NamesOf(player->Library));
        EXPECT_TRUE(Player::IsPlayerDataValid(loaded));
    }
}

TEST_F(SaveDocument, AnOldSaveGoesThroughEveryUpgrade) {
    // Old saves name a combo by number. 12 is mapped here and becomes ranger; 13 has no entry, so
    // its research slot comes back free.
    GameData().ComboIdMapData()[12] = "ranger";
    // The same two cards go into the library and the deck. The name appears in two letter cases,
    // and both must become Magic while keeping the starter flag and level 5.
    const std::string cards = Stored("shrink", 2, R"({"IsStarter":1})") + "," + Stored("Shrink", 5);
    const PlayerPtr loaded =
        Reload(fmt::format(R"("Version":1,"heroicAttemptProgress":41,"goblinId":"Old","goblinStreaks":[1,1,1,1,1],
        "research":[{{"isLocked":false,"researching":{{"ComboId":"12","ResearchTime":5}}}},{{"isLocked":false,"researching":{{"ComboId":"13"}}}}],
        "cardsUpgradedByLevel":[3],"discoveredCards":{{"Shrink":2}},"library":[{0}],"savedDecks":[[{0}]])",
                           cards));
    EXPECT_EQ(static_cast<int>(loaded->HeroicRewardProgress), 40);
    EXPECT_EQ(loaded->DailyLoginRewardsCurrentStreakDay, 1);
    EXPECT_TRUE(loaded->Research.at(0).IsResearching("ranger"));
    EXPECT_TRUE(loaded->Research.at(1).IsFree());
    EXPECT_EQ(loaded->CardsUpgradedByLevel.size(), 10u);
    // The two old cards are followed by the four of the starter deck. Bow, found only in the
    // starter's library list, is not added.
    EXPECT_THAT(NamesOf(loaded->Library), ElementsAre("Magic", "Magic", "Knight", "Axe", "Axe", "Witch"));
    EXPECT_EQ(loaded->Deck(), loaded->Library);
    EXPECT_TRUE(loaded->Library[0]->IsStarter());
    EXPECT_EQ(loaded->Library[1]->CardLevel, 5);
    EXPECT_THAT(loaded->DiscoveredCards.Keys(), ElementsAre("Magic"));
    EXPECT_EQ(loaded->GoblinId, "");
    EXPECT_EQ(loaded->GoblinStreaks[0], 0);
    // The mark must be gone once the starter cards were added, or a later load could add them
    // again.
    EXPECT_FALSE(loaded->HasUserFlag(Player::MustAddUpdatedStarerDeckCards));
}

TEST_F(SaveDocument, AnUnusableTextIsRefusedWithItsReason) {
    // Besides broken text, the list has well-formed documents with one unusable value: a negative
    // version, a version given as text, even when it reads 8, and a deck index beyond the slots.
    const std::string corrupt[] = {"",
                                   "null",
                                   "[]",
                                   "{}",
                                   player->GetSaveJSON().substr(0, 200),
                                   player->GetSaveJSON() + "x",
                                   SaveWith(R"("Version":-1)"),
                                   SaveWith(R"("Version":"eight")"),
                                   SaveWith(R"("Version":"8")"),
                                   SaveWith(R"("currentDeckSaveIndex":9)")};
    for (const std::string& text : corrupt) {
        const auto [loaded, errors] = Player::GetPlayerFromJSON(text);
        EXPECT_FALSE(loaded);
        ASSERT_TRUE(errors && errors->IsPlayerBlobCorrupt) << text;
        EXPECT_EQ(errors->PlayerBlob, text);
        EXPECT_EQ(errors->UploadName(), text.empty() ? "(Empty Blob)" : errors->PlayerBlobErrorInstanceId);
    }
    // Not raised past the load: the text is reported and uploaded as unusable instead.
    EXPECT_EQ(log.Count("Upgrade script not implemented for version -1"), 1);
    EXPECT_EQ(log.Count("ProcessPlayerBlob - doc.ObjectRecord is null"), 1);
    log.TakeErrors();
    int notices = 0;
    EXPECT_FALSE(Player::GetPlayerFromJSON("", [&](const std::string&) { ++notices; }).Player);
    EXPECT_EQ(notices, 1) << "an empty text counts as the oldest version";
    log.TakeErrors();
    // 9 is one above the current version. The save counts as too new and not as corrupt although
    // its other members are absent, so the version has to be judged before the contents.
    const auto newer = Player::GetPlayerFromJSON(R"({"Version":9})").Errors.value();
    EXPECT_TRUE(newer.IsPlayerBlobVersionIncompatible && !newer.IsPlayerBlobCorrupt);
}

TEST_F(SaveDocument, DamagedValuesCostNothingElse) {
    // Each bad value falls back alone. A list as level leaves the experience beside it intact, a
    // null name gives the default, and the first three library entries drop out while the two
    // cards after them stay.
    const PlayerPtr loaded = Reload(fmt::format(R"("level":[],"experience":44,"playerName":null,"savedDecks":[[]],
        "library":[null,7,{{"AlchemyCard":{{}}}},{},{}])",
                                                Stored("Retired", 6, R"({"fusionRank":2})"), Stored("Axe", 1)));
    EXPECT_EQ(log.TakeErrors().size(), 4u);
    EXPECT_EQ(loaded->Experience, 44);
    EXPECT_EQ(loaded->PlayerName, "Player");
    EXPECT_THAT(NamesOf(loaded->Library), ElementsAre("Retired", "Axe"));
    // Level and flags return to the save as they came, so loading and saving costs this card
    // nothing.
    EXPECT_THAT(loaded->GetSaveJSON(), HasSubstr(R"({"n":"Retired","l":6,"f":{"fusionRank":2})"));
}

TEST_F(SaveDocument, DeckSlotsAreRepairedAndBroughtToTheirNumber) {
    player->DeckSlotsUnlocked = true;
    // Slot 1 holds an Oracle the player does not own, so loading gives it the current deck and
    // marks it unused. Slot 2 holds an owned card and counts as used. The player keeps these three
    // decks, and each Reload below starts from them.
    player->SavedDecks = {player->Deck(), {Card("Oracle")}, {player->Library.back()}};
    const PlayerPtr padded = Reload(R"("usedDecks":[],"savedDeckNames":["Mine"],"savedThaumerPowers":[])");
    EXPECT_EQ(padded->SavedDecks[1], padded->Deck());
    EXPECT_THAT(padded->UsedDecks, ElementsAre(true, false, true, false, false));
    EXPECT_EQ(padded->SavedDeckNames.front(), "Mine");
    EXPECT_EQ(padded->SavedDeckNames.at(4), Player::GetDefaultDeckName(4));
    EXPECT_EQ(padded->SavedThaumerPowers.size(), 5u);

    GameData().Settings().DeckSettings.MaximumNumberOfDecks = 2;
    // Index 2 lies past the two slots that remain, so it falls back to 0, and the third name and
    // power go with the third deck.
    const PlayerPtr trimmed = Reload(R"("currentDeckSaveIndex":2,"savedThaumerPowers":["A","B","C"])");
    EXPECT_EQ(trimmed->CurrentDeckSaveIndex, 0);
    EXPECT_EQ(trimmed->SavedDeckNames.size(), 2u);
    EXPECT_THAT(trimmed->SavedThaumerPowers, ElementsAre("A", "B"));

    GameData().Settings().DeckSettings.MaximumNumberOfDecks = 3;
    const PlayerPtr matching = Reload(R"("usedDecks":[true],"savedThaumerPowers":["A","B","C","D"])");
    EXPECT_THAT(matching->UsedDecks, ElementsAre(true, false, false)) << "each deck has its mark, to switch to it";
    EXPECT_EQ(matching->SavedThaumerPowers.size(), 4u) << "the deck count matches, so nothing is taken away";

    GameData().Settings().DeckSettings.MaximumNumberOfDecks = 0;
    const PlayerPtr single = Reload(R"("currentDeckSaveIndex":1)");
    EXPECT_EQ(single->SavedDecks.size(), 1u);
    EXPECT_EQ(single->CurrentDeckSaveIndex, 0);
    EXPECT_EQ(single->Deck().size(), player->Deck().size()) << "one slot is kept to play with";
}

TEST_F(SaveDocument, WhatOlderClientsDidNotKeepIsRebuilt) {
    // An achievement stored as true carries no date and gets the time of the load. The chosen
    // portrait implies its achievement, an unknown goblin gives way to a known one, and a health
    // increase of 99 is cut to the number of entries in PHVals.
    const PlayerPtr loaded =
        Reload(R"("totalLearnedCombos":[],"learnedComboResults":{},"selectedPortrait":"FireStarter",
        "achievementList":{"Kept":true},"pvpPowerName":"Gone","maxHealthIncrease":99,"cachedOpponents":{"low":[1],"med":2},
        "goblinLocationPath":{"WorldKey":"World1"},"goblinId":"Gone")");
    EXPECT_TRUE(log.TakeError("No data for goblin 'Gone'"));
    EXPECT_TRUE(PelkGoblinManager::GetGoblinData(loaded->GoblinId));
    EXPECT_THAT(loaded->TotalLearnedCombos, ElementsAre("Magic,Witch"));
    EXPECT_TRUE(loaded->WasComboLearned("Oracle"));
    EXPECT_EQ(loaded->GetNumberOwned("Axe"), 2);
    EXPECT_EQ(loaded->ResearchAvailable, "Knight,Axe");
    EXPECT_TRUE(loaded->HasEarnAchievement("FireStarter"));
    EXPECT_EQ(loaded->GetAchievementEarnedDate("Kept").UnixSeconds(), Now().UnixSeconds());
    EXPECT_EQ(loaded->PVPPowerName, "");
    EXPECT_EQ(Reload(R"("pvpPowerName":"Gone","savedThaumerPowers":["Gone","","","",""])")->SavedThaumerPowers.front(),
              "Gone")
        << "only the equipped power is dropped";
    EXPECT_EQ(loaded->MaxHealthIncrease, std::ssize(GameData().Settings().PHVals));
    EXPECT_TRUE(loaded->CheckIfPackPurchased(GameData().Settings().PHVals.back().Name));
    // The med entry is a number where a list is needed, so it is dropped and low stays.
    EXPECT_EQ(WriteJson(*loaded->CachedOpponents), R"({"low":[1]})");
}

TEST_F(SaveDocument, ACardStaysNewUntilItWasSeenOrGrowsOld) {
    Own("Raider");
    EXPECT_FALSE(Reload()->IsCardNew("Raider")) << "the deck editor was never opened";
    // A card is new if it was gained after the last visit: Raider at 0 seconds, the visit at 10,
    // Oracle at 20. Without these steps the times would be equal and show no order.
    PassTime(10s);
    player->UpdateEditDeckLastVisit();
    PassTime(10s);
    Own("Oracle");
    EXPECT_FALSE(Reload()->IsCardNew("Raider"));
    EXPECT_TRUE(Reload()->IsCardNew("Oracle"));
    PassTime(std::chrono::days(GameData().Settings().NewBannerMaxDays));
    EXPECT_FALSE(Reload()->IsCardNew("Oracle"));
}

TEST_F(SaveDocument, AShortDeckOnlyMattersAfterTheMainTutorial) {
    // Three of the four deck cards remain. The check lets this pass until the flag is set to 101.
    // Loading then yields a valid state again, whereas an empty research list is not made good.
    player->Deck().pop_back();
    EXPECT_TRUE(player->IsCurrentStateValid());
    player->SetUserFlag("FTUEMainTutorial", 101);
    EXPECT_FALSE(player->IsCurrentStateValid());
    EXPECT_TRUE(log.TakeError("Deck Count"));
    EXPECT_TRUE(Reload()->IsCurrentStateValid());
    EXPECT_FALSE(Reload(R"("research":[])")->IsCurrentStateValid());
    EXPECT_TRUE(log.TakeError("Research Count"));
}

TEST_F(SaveDocument, AStoredCardIsRebuiltFromWhatWasStored) {
    // The number still fits an int, so the limit of 1000 is what cuts it and not an overflow.
    const auto card = FromJson<CardPtr>(ParseJson(Stored("Knight", 2'000'000'000)).value());
    EXPECT_EQ(card->CardLevel, 1000) << "a damaged level is not followed";
    // Neither form may lead to a fresh CardAcquireDate, or a card stored without one would look as
    // if it had just been gained.
    for (const char* flags : {"{}", "null"}) {
        EXPECT_FALSE(FromJson<CardPtr>(ParseJson(Stored("Knight", 2, flags)).value())
                         ->GetFlagsForSave()
                         .contains(AlchemyCard::CardAcquireDate))
            << flags << ": the card keeps only the flags that were stored";
    }
}

}  // namespace
}  // namespace Halvery::Vantrel
