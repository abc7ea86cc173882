/*
 * Turns cards into their compact save form and back, either as a JSON tree or straight into a text
 * writer. Both ways of writing draw on `KindOf` and `ForEachMember`, so the tree and the text keep
 * the same members in the same order. Reading picks the card class by the single outer key and
 * rebuilds the card from its name, rarity and level; stats are not stored, they follow from the
 * definition.
 */
#include "cards/model/card_json.hpp"

#include <algorithm>

#include "cards/model/alchemy_card.hpp"
#include "engine/core/json_text.hpp"
#include "engine/core/log.hpp"

namespace Engine {
namespace {

using namespace Halvery::Vantrel;
using namespace Halvery::Vantrel::CardJson;

/// Far above any real level. A card is rebuilt level by level, so a damaged number must not be followed.
constexpr int HighestStoredLevel = 1000;

/// The stored flags take the place of those the card was made with, also when none were stored.
void RestoreFlags(AlchemyCard& card, const Json& data) {
    // A flags member of another type counts as none stored.
    const JsonObject* flags = Member(data, FlagsKey).if_object();
    card.OverrideFlags(flags ? *flags : JsonObject{});
}

// The rarity alone makes an upgrade card; the stored name is written but not read back.
CardPtr ReadUpgradeCard(const Json& data) {
    CardPtr card = MakeUpgradeCard(AsText(Member(data, RarityKey)));
    RestoreFlags(*card, data);
    return card;
}

CardPtr ReadOrdinaryCard(const Json& data) {
    CardPtr card = MakeCard(AsText(Member(data, NameKey)));
    RestoreFlags(*card, data);
    // Every other rarity follows the definition.
    if (AsText(Member(data, RarityKey)) == AlchemyCard::CardRarityOnyx) card->CardRarity = AlchemyCard::CardRarityOnyx;
    // Must come after the rarity: `SetCardLevel` looks at `CardRarity` to decide whether the Onyx
    // boost is applied again. A stored level of 5000 is followed only to 1000, and one below 1
    // gives level 1.
    card->SetCardLevel(std::min(AsInt(Member(data, LevelKey)), HighestStoredLevel));
    return card;
}

CardPtr ReadCard(const JsonObject& object) {
    // Exactly one member, itself an object, is accepted. Anything else, an unknown kind included,
    // is logged and gives null, which the list reader then drops.
    if (object.size() == 1 && object.begin()->value().is_object()) {
        if (const Json* data = object.if_contains(CardKind)) return ReadOrdinaryCard(*data);
        if (const Json* data = object.if_contains(UpgradeCardKind)) return ReadUpgradeCard(*data);
    }
    Log::Error("Bad save card data!");
    return nullptr;
}

std::string_view KindOf(const AlchemyCard& card) {
    return card.IsUpgrade() ? UpgradeCardKind : CardKind;
}

/// The members of a card's save form in their order, for the tree and for the text alike.
void ForEachMember(const AlchemyCard& card, const auto& take) {
    take(NameKey, card.CardName());
    // An upgrade card has no stored level, so its form has three members and not four.
    if (!card.IsUpgrade()) take(LevelKey, card.CardLevel);
    take(FlagsKey, card.GetFlagsForSave());
    take(RarityKey, card.CardRarity);
}

}  // namespace

Json JsonConverter<CardPtr>::Write(const CardPtr& value) {
    if (!value) return nullptr;
    // The argument is a capacity, not a count of members.
    JsonObject data(4);
    ForEachMember(*value, [&](std::string_view key, const auto& member) { data.emplace(key, member); });
    JsonObject card(1);
    card.emplace(KindOf(*value), std::move(data));
    return card;
}

void JsonConverter<CardPtr>::Read(const Json& json, CardPtr& value, JsonReader&) {
    value = json.is_null() ? nullptr : ReadCard(JsonDetail::RequireObject(json));
}

Json JsonConverter<CardList>::Write(const CardList& value) {
    return JsonDetail::WriteElements(value);
}

void JsonConverter<CardList>::Read(const Json& json, CardList& value, JsonReader& reader) {
    const JsonArray& elements = JsonDetail::RequireArray(json);
    value.clear();
    for (const Json& element : elements) {
        CardPtr card;
        reader.Read(element, card, "[]");
        // A null in the saved array or an element that gave no card is left out, so the list can
        // come back shorter than it was saved.
        if (card) value.push_back(std::move(card));
    }
}

}  // namespace Engine

namespace Halvery::Vantrel {

void CardJson::WriteCards(Engine::JsonTextWriter& out, const CardList& cards) {
    out.BeginArray();
    for (const CardPtr& card : cards) {
        if (!card) {
            // A null card is written as null to keep the text equal to the tree.
            out.Write(Engine::Json());
            continue;
        }
        out.BeginObject();
        out.Key(Engine::KindOf(*card));
        out.BeginObject();
        Engine::ForEachMember(*card, [&]<class Member>(std::string_view key, const Member& member) {
            out.Key(key);
            // The branch is chosen at compile time by the member's type: int for the level, an
            // object for the flags, text for the name and rarity. A new member of another type
            // needs its own branch.
            if constexpr (std::is_same_v<Member, int>) {
                out.WriteInteger(member);
            } else if constexpr (std::is_same_v<Member, Engine::JsonObject>) {
                out.Write(member);
            } else {
                out.WriteText(member);
            }
        });
        out.EndObject();
        out.EndObject();
    }
    out.EndArray();
}

}  // namespace Halvery::Vantrel
