/*
 * Describes where and how large a card's art sits in a thumbnail, and teaches the JSON layer to
 * store a `Vec2` as an object with x and y. The converter stands first because a specialization
 * must be declared before its first use.
 */
#pragma once

#include <string>

#include "engine/core/json.hpp"
#include "engine/core/math.hpp"
#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Engine {

/// {"x": ..., "y": ...}
template <>
struct JsonConverter<Vec2> {
    static Json Write(Vec2 vector) { return JsonObject{{"x", ToJson(vector.x)}, {"y", ToJson(vector.y)}}; }
    static void Read(const Json& json, Vec2& vector, JsonReader& reader) {
        JsonDetail::FieldReader field{JsonDetail::RequireObject(json), reader};
        field("x", vector.x);
        field("y", vector.y);
    }
};

}  // namespace Engine

namespace Halvery::Vantrel {

NAMED_ENUM(CardThumbnailType, Default, Portrait);

/// How a card's art is placed in a thumbnail.
struct CardThumbnailInfo {
    std::string SpriteName;
    float Scale = 1.5f;
    bool IsLeftFacing = false;
    Vec2 Offset = {0, 0};

    // Replaces the placement only; `SpriteName` keeps its value.
    void Reset(Vec2 offset, float scale, bool isLeftFacing) {
        Offset = offset;
        Scale = scale;
        IsLeftFacing = isLeftFacing;
    }

    // The data keys start in lower case, unlike the members.
    void Fields(auto& field) {
        field("spriteName", SpriteName);
        field("scale", Scale);
        field("isLeftFacing", IsLeftFacing);
        field("offset", Offset);
    }
};

}  // namespace Halvery::Vantrel
