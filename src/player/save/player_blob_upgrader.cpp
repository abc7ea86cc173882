/*
 * Brings a parsed save document up to the current version in single steps, editing the JSON in
 * place before it is read into typed data. UpgradeRecord looks up the step for the document's
 * version in a registry built on first use, runs it, writes the new number and repeats until the
 * current version is reached. The steps share only the document, so each can rely on the layout
 * that the step before it left. Two steps also consult game data: combo ids in one, the highest
 * card level in another.
 */
#include "player/save/player_blob_upgrader.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>

#include "app/data/game_data_manager.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/model/card_json.hpp"
#include "engine/core/text.hpp"
#include "player/model/player.hpp"

namespace Halvery::Vantrel::Models::PlayerBlobVersioning::PlayerBlobUpgrader {
namespace {

// Looking a name up with [] inserts a null member when it is missing, so the caller gets an object
// to write into either way. A member of another kind is replaced by an empty object and its old
// value is lost.
JsonObject& ObjectIn(JsonObject& document, std::string_view name) {
    Json& member = document[name];
    return member.is_object() ? member.get_object() : member.emplace_object();
}

JsonArray& ArrayIn(JsonObject& document, std::string_view name) {
    Json& member = document[name];
    return member.is_array() ? member.get_array() : member.emplace_array();
}

// Nothing changes in the layout, but the step has to exist: UpgradeRecord throws for a version
// without a script, and this entry moves the number from 0 to 1.
void UpgradeV0ToV1(JsonObject&) {}

void UpgradeV1ToV2(JsonObject& document) {
    const int progress = AsInt(Member(document, "heroicAttemptProgress"));
    // The new counter runs one behind the old: an attempt progress of 3 becomes a reward progress
    // of 2, and 1 becomes 0. At zero or below nothing is written, so no negative progress gets
    // into the document.
    if (progress > 0) document["heroicRewardProgress"] = progress - 1;
}

void UpgradeV2ToV3(JsonObject& document) {
    document["dailyLoginRewardsCurrentStreakDay"] = 1;
    document["dailyLoginRewardsRecentConsecutiveCompletions"] = 0;
    document["dailyLoginRewardsLastClaimedTime"] = ToJson(DateTime::MinValue());
}

void UpgradeV3ToV4(JsonObject& document) {
    // Wraps each bare count in an object, so 7 becomes {"Value": 7}. Running this twice would wrap
    // it twice; the version number written after each step prevents that.
    for (auto& counter : ObjectIn(document, "lootPityCounts")) counter.value() = JsonObject{{"Value", counter.value()}};
}

/// Combos were known by number before they had keys.
void UpgradeV4ToV5(JsonObject& document) {
    // The slots pass through the typed form and back, so the whole research member is rewritten
    // even if no combo id changes.
    auto slots = FromJson<std::vector<ResearchSlotData>>(Member(document, "research"));
    for (ResearchSlotData& slot : slots) {
        if (slot.IsLocked || !slot.ResearchData) continue;
        std::string& comboId = slot.ResearchData->ComboId;
        // An id that parses as a number, such as "17", is looked up in the id map. A number
        // without an entry stays as it is and then has to pass the combo check below like any
        // other id.
        if (const auto number = ParseInt(comboId))
            comboId = GameDataManager::Instance().ComboIdMapData().ValueOr(*number, comboId);
        if (ComboManager::Instance().FindComboFromId(comboId)) continue;
        // Logged before the deletion because comboId is a reference into the research data that
        // DeleteResearchData is about to remove.
        Log::Warning("PlayerBlobUpgradeV4ToV5 - Researching combo could not be found, so we're removing it: {}",
                     comboId);
        slot.DeleteResearchData();
    }
    document["research"] = ToJson(slots);
}

void UpgradeV5ToV6(JsonObject& document) {
    // Pads the list with zeros up to the highest card level and keeps what is there: with 3
    // entries and a highest level of 5, two zeros are added. A longer list is not cut.
    JsonArray& upgrades = ArrayIn(document, "cardsUpgradedByLevel");
    while (std::ssize(upgrades) < HighestCardLevel()) upgrades.emplace_back(0);
    // Only leaves a mark. The cards are added after loading by AddUpdatedStarterCards, which needs
    // a complete player and clears the flag when done.
    ObjectIn(document, "userFlags")[Player::MustAddUpdatedStarerDeckCards] = true;
}

constexpr std::string_view OldCardName = "Shrink";
constexpr std::string_view NewCardName = "Magic";

const Json& CardValue(const Json& card, std::string_view key) {
    return Member(Member(card, CardJson::CardKind), key);
}
bool IsNamed(const Json& card, std::string_view name) {
    return EqualsIgnoreCase(AsText(CardValue(card, CardJson::NameKey)), name);
}
// Levels below 1 count as 1, so a card stored with level 0 still matches one stored with level 1.
int LevelOf(const Json& card) {
    return std::max(AsInt(CardValue(card, CardJson::LevelKey)), 1);
}

// Swaps each old card in a deck for a library card with the new name and the same level. The whole
// library record is copied, so that the deck's card has the same values when decks are later
// matched to the library by value.
void ReplaceOldCardsInDeck(JsonArray& deck, const JsonArray& library) {
    // Pointers into the library, which must not change while they are in use. The list is built
    // afresh for each deck, so two decks may use the same library card.
    std::vector<const Json*> unused;
    for (const Json& card : library) {
        if (IsNamed(card, NewCardName)) unused.push_back(&card);
    }
    for (Json& card : deck) {
        if (!IsNamed(card, OldCardName)) continue;
        const auto replacement =
            std::ranges::find_if(unused, [&](const Json* owned) { return LevelOf(*owned) == LevelOf(card); });
        // Without a library card of that level the deck keeps its old card.
        if (replacement == unused.end()) continue;
        card = **replacement;
        // Each library card serves once per deck: two old level 2 cards need two level 2
        // replacements.
        unused.erase(replacement);
    }
}

/// One card was replaced by another.
void UpgradeV6ToV7(JsonObject& document) {
    // Works on a copy of the library. The renaming has to come before the decks, which look for
    // cards that already have the new name, and the move back into the document has to come last
    // because it empties the copy.
    JsonArray library = AsArray(Member(document, "library"));
    for (Json& card : library) {
        if (!IsNamed(card, OldCardName)) continue;
        JsonObject& data = ObjectIn(card.get_object(), CardJson::CardKind);
        data[CardJson::NameKey] = NewCardName;
        data.erase(CardJson::RarityKey);
    }
    for (Json& deck : ArrayIn(document, "savedDecks")) {
        if (deck.is_array()) ReplaceOldCardsInDeck(deck.get_array(), library);
    }
    document["library"] = std::move(library);

    JsonObject& discovered = ObjectIn(document, "discoveredCards");
    // Adds both marks under the new name before the old one is erased. One operand is widened to
    // 64 bits so that the sum of two ints cannot overflow.
    discovered[NewCardName] =
        std::int64_t{AsInt(Member(discovered, NewCardName))} + AsInt(Member(discovered, OldCardName));
    discovered.stable_erase(OldCardName);
}

/// Goblins start afresh: without these members they read as a new record has them.
void UpgradeV7ToV8(JsonObject& document) {
    for (const char* name : {"goblinLocationPath", "nextGoblinLocationPath", "goblinDifficulty", "nextGoblinDifficulty",
                             "goblinId", "nextGoblinId", "goblinReward", "nextGoblinReward", "lastGoblinTime",
                             "goblinStreaks", "goblinBattleAttempts"}) {
        document.erase(name);
    }
}

/// One step of the chain, from a version to the next.
struct UpgradeScript {
    const char* Name;
    // Also the key in the registry; UpgradeRecord checks that the two agree.
    int SourceVersion;
    // Written to the document as its version once Upgrade has returned, so the functions
    // themselves leave the number alone.
    int TargetVersion;
    void (*Upgrade)(JsonObject& document);
};

using ScriptRegistry = std::map<int, UpgradeScript>;

void RegisterScript(ScriptRegistry& scripts, const UpgradeScript& script) {
    // emplace does not overwrite, so a second script for the same source version is reported
    // instead of silently replacing or losing one.
    if (!scripts.emplace(script.SourceVersion, script).second)
        throw std::invalid_argument(fmt::format(
            "Attempt to register two upgrade scripts with the same source version {}", script.SourceVersion));
    Log::Info("Register upgrade script || [Name]={} [SourceVersion]={} [TargetVersion]={}", script.Name,
              script.SourceVersion, script.TargetVersion);
}

/// Built on first use, by the version that each step starts from.
const ScriptRegistry& UpgradeScripts() {
    // A local static is initialised once, even with several threads calling. If registration
    // throws, it stays uninitialised and the next call tries again.
    static const ScriptRegistry scripts = [] {
        ScriptRegistry registry;
        for (const UpgradeScript& script : {
                 UpgradeScript{"PlayerBlobUpgradeV0ToV1", 0, 1, UpgradeV0ToV1},
                 UpgradeScript{"PlayerBlobUpgradeV1ToV2", 1, 2, UpgradeV1ToV2},
                 UpgradeScript{"PlayerBlobUpgradeV2ToV3", 2, 3, UpgradeV2ToV3},
                 UpgradeScript{"PlayerBlobUpgradeV3ToV4", 3, 4, UpgradeV3ToV4},
                 UpgradeScript{"PlayerBlobUpgradeV4ToV5", 4, 5, UpgradeV4ToV5},
                 UpgradeScript{"PlayerBlobUpgradeV5ToV6", 5, 6, UpgradeV5ToV6},
                 UpgradeScript{"PlayerBlobUpgradeV6ToV7", 6, 7, UpgradeV6ToV7},
                 UpgradeScript{"PlayerBlobUpgradeV7ToV8", 7, 8, UpgradeV7ToV8},
             })
            RegisterScript(registry, script);
        return registry;
    }();
    return scripts;
}

}  // namespace

int CheckBlobVersion(int version) {
    return version < PlayerBlob::CurrentVersion ? 0 : version == PlayerBlob::CurrentVersion ? 1 : 2;
}

// Works in place, so an exception halfway leaves the document at the last version reached.
// GetPlayerFromJSON therefore reports the original text and not this document.
void UpgradeRecord(JsonObject& document, int version) {
    const auto start = std::chrono::steady_clock::now();
    const int initialVersion = version;
    const ScriptRegistry& scripts = UpgradeScripts();
    while (version < PlayerBlob::CurrentVersion) {
        const int previous = version;
        const auto found = scripts.find(version);
        // Also catches versions below the first step, such as -1, which count as older than the
        // current one.
        if (found == scripts.end())
            throw std::runtime_error(fmt::format("Upgrade script not implemented for version {}", version));
        const UpgradeScript& script = found->second;
        if (script.SourceVersion != version)
            throw std::runtime_error(
                fmt::format("Upgrade script implemented with incorrect source version [blob "
                            "version={}] [script source version = {}] [script target version = {}]",
                            version, script.SourceVersion, script.TargetVersion));
        script.Upgrade(document);
        document["Version"] = version = script.TargetVersion;
        // A script whose target equals its source would be found again on every pass, so this
        // check ends what would be an endless loop.
        if (version == previous)
            throw std::runtime_error(
                fmt::format("Upgrade script did not modify existing version [blob version={}] "
                            "[previous version={}] [script target version = {}]",
                            version, previous, script.TargetVersion));
    }
    const std::chrono::duration<float> elapsed = std::chrono::steady_clock::now() - start;
    Log::Info("Upgrade object schema complete || [OldVersion]={} [TargetVersion]={} [Upgrade Time]={}s", initialVersion,
              PlayerBlob::CurrentVersion, elapsed.count());
}

}  // namespace Halvery::Vantrel::Models::PlayerBlobVersioning::PlayerBlobUpgrader
