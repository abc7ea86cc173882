#include "cards/model/card_json.hpp"

#include <algorithm>

#include "cards/model/alchemy_card.hpp"
#include "engine/core/log.hpp"

namespace Engine {
namespace {

using namespace Halvery::Vantrel;
using namespace Halvery::Vantrel::CardJson;

/// Far above any real level. A card is rebuilt level by level, so a damaged number must not be followed.
constexpr int HighestStoredLevel = 1000;

void RestoreFlags(AlchemyCard& card, const Json& data) {
    if (const JsonObject* flags = Member(data, FlagsKey).if_object()) card.OverrideFlags(*flags);
}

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
    card->SetCardLevel(std::min(AsInt(Member(data, LevelKey)), HighestStoredLevel));
    return card;
}

CardPtr ReadCard(const JsonObject& object) {
    if (object.size() == 1 && object.begin()->value().is_object()) {
        if (const Json* data = object.if_contains(CardKind)) return ReadOrdinaryCard(*data);
        if (const Json* data = object.if_contains(UpgradeCardKind)) return ReadUpgradeCard(*data);
    }
    Log::Error("Bad save card data!");
    return nullptr;
}

}  // namespace

Json JsonConverter<CardPtr>::Write(const CardPtr& value) {
    if (!value) return nullptr;
    JsonObject data(4);
    data.emplace(NameKey, value->CardName());
    if (!value->IsUpgrade()) data.emplace(LevelKey, value->CardLevel);
    data.emplace(FlagsKey, value->GetFlagsForSave());
    data.emplace(RarityKey, value->CardRarity);
    JsonObject card(1);
    card.emplace(value->IsUpgrade() ? UpgradeCardKind : CardKind, std::move(data));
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
        if (card) value.push_back(std::move(card));
    }
}

}  // namespace Engine
