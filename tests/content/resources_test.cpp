/*
 * Checks that names in the game's content data lead to real strings, sounds and sprites, and that
 * the pictures themselves are neither nearly empty nor duplicated. The tests share one pattern: a
 * path given to Select yields entries, a name is built from an entry's text or key, and a lookup
 * is expected to succeed. The string tests must load the string tables first, because their
 * lookups go through the one StringsManager instance. Failures are mostly EXPECTs whose message
 * gives the source, so one run lists many broken names instead of stopping at the first.
 */
#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>

#include <fmt/format.h>

#include "app/audio/sound_list.hpp"
#include "cards/lists/list_settings.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/views/base_card_view.hpp"
#include "content/content_files.hpp"
#include "engine/core/files.hpp"
#include "engine/core/text.hpp"
#include "engine/render/bitmap.hpp"
#include "engine/render/sprite.hpp"
#include "framework/strings/strings_manager.hpp"
#include "shop/loot_system.hpp"
#include "support/engine/engine_test.hpp"

namespace Halvery::Vantrel {
namespace {

using ContentFiles::Entry;
using ContentFiles::Select;
using ContentResources = EngineTest;

/// The values at a path, each behind a prefix, are names of something.
struct Reference {
    const char* Path;
    // Joined to the value as it stands, with no separator added. Left empty where the data already
    // holds the whole sprite name.
    std::string Prefix = {};
};

void ExpectSprite(const std::string& name, const Entry& source) {
    EXPECT_TRUE(Sprite::Find(name)) << source.Where << ": no sprite " << name;
}

// Looks in whatever the manager holds at that moment, so a test has to call StringsManager::Load
// before using this.
void ExpectString(const std::string& id, const Entry& source) {
    EXPECT_TRUE(StringsManager::Instance().HasString(id)) << source.Where << ": no string " << id;
}

TEST_F(ContentResources, EveryStringThatIsNamedExists) {
    std::string table;
    // The files are joined into one text because Load is called once with the whole table. Nothing
    // is put between them, so each file has to end its own last row.
    for (const auto& file : Files::List(Files::ContentDirectory() / "strings", ".csv")) table += Files::Read(file);
    StringsManager::Load(table);

    for (const auto* path : {"FTUEStepsData/*/*/DialogueID", "PelkAdventureMapRewards/*/RequirementMessage",
                             "PelkAdventureMapRewards/*/EarnedMessage", "DailyLoginRewards/ReadytoClaim_Text1",
                             "DailyLoginRewards/Claimed_Text1",
                             "BattleEffectConfigData/*/BattlegroundEffects/*/EffectParameters/DisplayName",
                             "BattleEffectConfigData/*/BattlegroundEffects/*/EffectParameters/TooltipDescription"}) {
        for (const Entry& id : Select(path)) ExpectString(id.Text(), id);
    }
    // Here the entry's key is itself the string id, not a value below it.
    for (const Entry& world : Select("PelkAdventureWorldsData/*")) ExpectString(world.Key, world);
    for (const Entry& power : Select("FusionData/*")) {
        // A power with the key Burn would need Power_Name_Burn, Power_Description_Burn and
        // Power_Description_Glossary_Burn.
        for (const auto* prefix : {"Power_Name_", "Power_Description_", "Power_Description_Glossary_"}) {
            ExpectString(prefix + power.Key, power);
        }
        // Only powers whose target ends in HUD need this fourth string.
        if (power["StatusEffectTarget"].Text().ends_with("HUD")) {
            ExpectString("Power_Description_StatusEffect_" + power.Key, power);
        }
    }
    for (const Entry& dialogue : Select("DialoguesData/*")) {
        // Lines are numbered from 1 and the count is inclusive: a dialogue Intro with LinesCount 2
        // needs Intro_Line_1 and Intro_Line_2. A count of zero asks for nothing.
        for (int line = 1; line <= dialogue["LinesCount"].Int(); ++line) {
            ExpectString(fmt::format("{}_Line_{}", dialogue.Key, line), dialogue);
        }
    }
}

// Ids that the game puts together from its own names, so that no data file names them.
TEST_F(ContentResources, EveryStringThatTheGameBuildsExists) {
    std::string table;
    for (const auto& file : Files::List(Files::ContentDirectory() / "strings", ".csv")) table += Files::Read(file);
    StringsManager::Load(table);
    const auto expect = [](const std::string& id) {
        EXPECT_TRUE(StringsManager::Instance().HasString(id)) << "content/strings: no string " << id;
    };

    // Looping over the enumerators means that a value added to one of these enums also needs its
    // string, with no change to this test.
    for (const auto type : EnumValues<AlchemyCardType>()) expect(fmt::format("UI_CardComboBanner_{}", type));
    for (const auto sort : EnumValues<SortTypes>()) expect(fmt::format("UI_Common_Sort_{}", sort));
    // None stands for no banner, so it has no string; the drop rate groups below treat their None
    // the same way.
    for (const auto banner : EnumValues<CardBannerType>()) {
        if (banner != CardBannerType::None) expect(fmt::format("CardBanner_{}", banner));
    }
    for (const auto group : EnumValues<DropRateCardGroup>()) {
        if (group != DropRateCardGroup::None) expect(fmt::format("UI_DropRates_{}", group));
    }
    // Unlike the enums above, the rarities, currencies and forms are written out by hand, so a new
    // one is checked only once it is added here.
    for (const auto* rarity : {"Common", "Uncommon", "Rare", "Diamond", "Onyx"}) {
        expect(fmt::format("CardRarity_{}", rarity));
        expect(fmt::format("Upgrade_Card_Name_{}", rarity));
    }
    for (const auto* currency : {"Gems", "Coins", "Dust", "Orbs", "Skulls", "Keys"}) {
        for (const auto* form : {"Singular", "Plural"}) {
            expect(fmt::format("UI_Currency_{}_{}", currency, form));
            expect(fmt::format("ShopItemCurrencyData_{}_{}", currency, form));
        }
        // The colour does not depend on number, so it is asked for once per currency, outside the
        // loop over the forms.
        expect(fmt::format("ShopItemCurrencyData_{}_Color", currency));
    }
    // Dusts is needed besides the Dust of the list above, but only for these two ids, so it stays
    // out of that list.
    for (const auto* form : {"Singular", "Plural"}) expect(fmt::format("ShopItemCurrencyData_Dusts_{}", form));
}

// The type choice names heroes in the plural, and the player meets them in the first battle's hand.
TEST_F(ContentResources, TheTypeChoiceNamesOnlyHeroesOfTheFirstHand) {
    std::string table;
    for (const auto& file : Files::List(Files::ContentDirectory() / "strings", ".csv")) table += Files::Read(file);
    StringsManager::Load(table);
    std::set<std::string> heroes;
    for (const Entry& card : Select("AlchemyCardData/*")) {
        if (card["CardType"].Text() == "Hero") heroes.insert(Engine::ToLower(card.Key));
    }
    // Pairs the id of each choice's text with the StarterDecks key whose hand it must agree with.
    const std::map<std::string, std::string> deckOfText{{"FTUE_SelectThaumer_Power_Healer", "Water"},
                                                        {"FTUE_SelectThaumer_Power_Elementalist", "Fire"},
                                                        {"FTUE_SelectThaumer_Power_Enchanter", "Earth"}};
    for (const auto& [id, deck] : deckOfText) {
        std::set<std::string> hand;
        for (const Entry& card : Select(fmt::format("StarterDecks/{}/TutorialCards/*", deck)))
            hand.insert(Engine::ToLower(card.Text()));
        std::string text = Engine::ToLower(StringsManager::Instance().GetString(id));
        // Punctuation and digits become blanks so that a word at the end of a sentence still
        // matches. The cast is needed because isalpha is undefined for a negative char, which
        // bytes outside ASCII can be.
        std::ranges::replace_if(text, [](char c) { return !std::isalpha(static_cast<unsigned char>(c)); }, ' ');
        for (const std::string& word : Engine::Split(text, ' ', Engine::EmptyParts::Drop)) {
            // Tries the word without its last letter and without its last two, to cover plurals in
            // s and es: "witches" gives "witche" and "witch", and only the one that is a hero key
            // is checked. For a one-letter word the second length wraps round, and substr then
            // returns the whole word.
            for (const std::string& singular : {word.substr(0, word.size() - 1), word.substr(0, word.size() - 2)}) {
                if (heroes.contains(singular))
                    EXPECT_TRUE(hand.contains(singular)) << id << " names " << word << ", not in the first hand";
            }
        }
    }
}

// The table is checked from three sides: each row has its clip file, each id outside the silent
// set has a row, and each name used in data, templates or the currency config leads to an id with
// a row.
TEST_F(ContentResources, EverySoundThatIsNamedExists) {
    const SoundList table;
    const auto rows = table.GetSoundProperties();
    // Gives rows.end() when no row has the id. The result points into rows, which is why the table
    // is kept in a local for the whole test.
    const auto rowOf = [&](SoundId id) { return std::ranges::find(rows, id, &SoundProperties::Id); };
    for (const SoundProperties& row : rows) {
        const char* folder = row.Type == SoundType::SoundMusic ? "Music" : "Sound";
        const auto file = Files::GeneratedDirectory() / "sound/Audio" / folder / (row.ClipName + ".wav");
        EXPECT_TRUE(std::filesystem::exists(file)) << ToString(row.Id) << ": no clip " << file;
        // A short loop wears on the ear within a battle.
        if (const auto clip = AudioClip::Load(fmt::format("Audio/{}/{}", folder, row.ClipName)); clip && row.Loop) {
            // A clip that does not load skips this check; a missing file has already been reported
            // above.
            EXPECT_GE(clip->Length().count(), 30) << row.ClipName;
        }
    }
    // These few are declared but never played, so they have no clip; the guide's greeting, introduction and giggle
    // are asked for but have no row, and asking only logs a warning.
    const std::set<SoundId> silent{SoundId::None,
                                   SoundId::DefeatThemePart2,
                                   SoundId::VictoryThemePart2,
                                   SoundId::NeedCards,
                                   SoundId::Oooh,
                                   SoundId::Length,
                                   SoundId::Hey,
                                   SoundId::ImStick,
                                   SoundId::Giggle};
    // The silent set only excuses a missing row. An id in it that later gains a row does not fail
    // here.
    for (const SoundId id : EnumValues<SoundId>()) {
        if (!silent.contains(id)) EXPECT_NE(rowOf(id), rows.end()) << ToString(id) << " has no row in the sound table";
    }

    // Stricter than the check by id: the silent set is not consulted, so data that names a silent
    // sound without a row fails.
    const auto expectPlayable = [&](const std::string& name, const std::string& where) {
        const SoundId id = SoundList::GetSoundIdByName(name);
        EXPECT_TRUE(id != SoundId::None && rowOf(id) != rows.end()) << where << ": no sound " << name;
    };
    for (const auto* member : {"Impact", "StatusEffectApplied", "StatusEffectActivated", "StatusEffectRemoved"}) {
        for (const Entry& sound : Select(fmt::format("FusionData/*/SoundName{}", member))) {
            expectPlayable(sound.Text(), sound.Where);
        }
    }
    for (const Entry& sound :
         Select("BattleEffectConfigData/*/BattlegroundEffects/*/EffectParameters/ActivatedSoundName")) {
        expectPlayable(sound.Text(), sound.Where);
    }
    // Animation events and click sounds name theirs in the templates.
    const std::regex named(R"re(\bsound(?:\(|=")([^)"$]+)[)"])re");
    // The pattern takes the name from both sound(Name) and sound="Name". A dollar sign cannot be
    // part of the name, so a value such as sound="${click}" is passed over, since its final text
    // is not known here.
    for (const auto& file : Files::List(Files::AssetsDirectory() / "templates", ".xml")) {
        const std::string text = Files::Read(file);
        // The iterator refers to the text without copying it, so the text has to stay in a named
        // variable for as long as the loop runs.
        for (std::sregex_iterator found(text.begin(), text.end(), named), end; found != end; ++found) {
            expectPlayable((*found)[1].str(), file.filename().string());
        }
    }
    const auto currencies = ParseJson(Files::Read(Files::AssetsDirectory() / "config/currency_config.json"));
    // Has to be an ASSERT, because the loop below dereferences the result and a config that fails
    // to parse leaves nothing to read.
    ASSERT_TRUE(currencies);
    for (const Json& currency : AsArray(Member(*currencies, "configurations"))) {
        for (const auto* member : {"purchasedSound", "earnedSound"}) {
            expectPlayable(AsText(Member(currency, member)),
                           fmt::format("currency_config.json: {}/{}", AsText(Member(currency, "name")), member));
        }
    }
}

TEST_F(ContentResources, EverySpriteThatIsNamedExists) {
    // Has no slash at the end, unlike the folder prefixes below: a value Fox makes
    // CardsArt/CardImageFox, not a file in a folder.
    const std::string picture = "CardsArt/CardImage";
    const Reference references[] = {
        {"AlchemyCardData/*/Picture", picture},
        {"CardThumbnailData/*/*/spriteName", picture},
        {"DialoguesData/*/LinesData/*/*/Portrait", picture},
        {"GoblinData/*/Portrait", picture},
        {"HeroicValuesData/Opponents/*/Portrait", picture},
        {"PortalBossData/Bosses/*/Difficulty/*/Portrait", picture},
        {"AlchemyCardGlobalPresets/IPPresets/*/Background"},
        {"FusionData/*/Icon", "Card/Icons/FusionAbilities/"},
        {"BattleBackgrounds/*", "Sprites/BattleBackgrounds/"},
        {"PelkAdventureWorldsData/*/MapsData/*/Locations/*", "Sprites/Locations/"},
        {"PortalConfigData/PortalConfigs/*/BattlegroundEffectsIcon", "Sprites/BattlegroundEffectsIcon/"},
        {"BattleEffectConfigData/*/BattlegroundEffects/*/*/IconSpriteName", "Sprites/BattlegroundEffectsIcon/"},
        {"ArenaTierData/*/Image", "Sprites/Atlases/ArenaAtlas/"},
        {"DailyLoginRewards/DayConfigs/*/ReadytoClaim_Asset"},
        {"DailyLoginRewards/DayConfigs/*/Claimed_Asset"},
    };
    for (const auto& [path, prefix] : references) {
        for (const Entry& name : Select(path)) ExpectSprite(prefix + name.Text(), name);
    }
    // These entries hold their sprite in two parts. AtlasName ShopItems with SpriteName Chest
    // makes Sprites/Atlases/ShopItems/Chest.
    for (const auto* path : {"ShopItemData/*/Image", "ShopItemData/*/saleBannerImage",
                             "PortalConfigData/PortalConfigs/*/BackgroundImage"}) {
        for (const Entry& image : Select(path)) {
            ExpectSprite("Sprites/Atlases/" + image["AtlasName"].Text() + "/" + image["SpriteName"].Text(), image);
        }
    }
    // No data names a card's background: its name is built from the card's key and its preset, so
    // it is checked through the same AlchemyCard function that does the building. Cards that use
    // the hero art are skipped.
    for (const Entry& card : Select("AlchemyCardData/*")) {
        if (card["UseHeroCardArt"].Bool()) continue;
        const Entry preset = ContentFiles::Record("AlchemyCardGlobalPresets")["IPPresets"][card["IP"].Text()];
        // The default preset is passed as an empty land, whatever its Name says.
        const std::string land = preset["IsDefault"].Bool() ? "" : preset["Name"].Text();
        ExpectSprite(AlchemyCard::GetBGNamingConventionName(card.Key, land), card);
    }
}

// One group of sprites, found by their prefix, with the pixel size each is painted at and the
// number of cells in a row of the sheet.
struct Sheet {
    const char* Name;
    const char* Prefix;
    glm::ivec2 Cell{112, 112};
    int Columns = 16;
};

// The view points into the bitmap's own pixels, so it is valid only while the picture lives. It
// starts at row 0 and spans all the bytes, which relies on the rows lying one after another.
std::string_view BytesOf(const Bitmap& picture) {
    return {reinterpret_cast<const char*>(picture.Row(0)), picture.Bytes()};
}

// Blends with premultiplied alpha: the upper colour is added as it is and only the lower one is
// scaled. An upper 0.4 with alpha 0.5 over 0.6 gives 0.4 + 0.6 * 0.5 = 0.7. Bounds are not
// checked, so the picture must fit the sheet at that corner.
void PasteOver(Bitmap& sheet, const Bitmap& picture, glm::ivec2 corner) {
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            Pixel& below = sheet.Row(corner.y + y)[corner.x + x];
            const glm::vec4 above = picture.At(x, y).ToVector();
            below = Pixel::From(above + below.ToVector() * (1 - above.a));
        }
    }
}

TEST_F(ContentResources, NoPictureIsBlankOrRepeated) {
    const Sheet sheets[] = {
        {"Pictures", "CardsArt/CardImage"},
        {"Powers", "Card/Icons/FusionAbilities/"},
        {"Wares", "Sprites/Atlases/ShopItems/"},
        {"Leagues", "Sprites/Atlases/ArenaAtlas/League"},
        {"Locations", "Sprites/Locations/"},
        {"Landscapes", "Sprites/BattleBackgrounds/", {448, 192}, 4},
        {"Currencies", "Currency/"},
        {"Battlegrounds", "Sprites/BattlegroundEffectsIcon/"},
    };
    for (const auto& [title, prefix, cell, columns] : sheets) {
        const auto names = Sprite::Names(prefix);
        // Without this, a prefix that matches nothing would pass with no picture looked at.
        ASSERT_FALSE(names.empty()) << prefix;
        const int count = int(names.size());
        // The row count is rounded up: with 16 columns, 16 names take one row and 17 take (17 +
        // 15) / 16 = 2.
        Bitmap sheet(cell * glm::ivec2(columns, (count + columns - 1) / columns), {104, 92, 160, 255});
        // Made anew for each sheet, so a picture may appear in two groups but not twice in one.
        std::map<std::string, std::string> namesByPixels;
        for (int i = 0; i < count; ++i) {
            // Painting at the cell size gives the pictures of a sheet equal dimensions, so their
            // bytes can be compared directly.
            const Bitmap picture = Sprite::Load(names[i]).Paint(cell);
            const auto bytes = BytesOf(picture);
            // Fails once nine tenths of the bytes are zero: of 1000 bytes, 899 zeros pass and 900
            // do not.
            EXPECT_LT(std::ranges::count(bytes, 0), std::ssize(bytes) * 9 / 10) << names[i] << " is all but blank";
            // When the same bytes are already a key, emplace keeps the old entry and returns it,
            // so twin names the earlier picture in the message.
            const auto [twin, isNew] = namesByPixels.emplace(bytes, names[i]);
            EXPECT_TRUE(isNew) << names[i] << " repeats " << twin->second;
            // Fills the sheet row by row: with 16 columns and cells of 112, picture 17 lands in
            // column 1 of row 1, at (112, 112).
            PasteOver(sheet, picture, cell * glm::ivec2(i % columns, i / columns));
        }
        // Reached even when pictures of this sheet failed their checks, so the sheet can be looked
        // at to see what is wrong.
        SaveToGallery(sheet, fmt::format("Sheet{}", title));
    }
}

}  // namespace
}  // namespace Halvery::Vantrel
