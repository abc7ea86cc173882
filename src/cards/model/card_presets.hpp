/*
 * Describes the shared looks that cards can take: the background and font of a franchise and the
 * rectangles that mask the art. `AlchemyCardGlobalPresets` gathers both kinds in maps keyed by
 * text, and the nested `Fields` methods carry the whole tree to a visitor.
 */
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/ordered_map.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// The look of one franchise's cards.
struct IPPreset {
    bool IsDefault = false;
    std::string Name;
    std::string Background;
    std::string Font;

    void Fields(auto& field) {
        field("IsDefault", IsDefault);
        field("Name", Name);
        field("Background", Background);
        field("Font", Font);
    }
};

/// A named rectangle that masks the card art.
struct MaskPreset {
    // Gives a vector named x, y and z members for the data. It turns into a glm::vec3 by itself,
    // but the way back needs `From`, so a glm vector must be wrapped before it is added or
    // subtracted.
    struct SerializedVector3 {
        float x = 0;
        float y = 0;
        float z = 0;

        static SerializedVector3 From(glm::vec3 vector) { return {vector.x, vector.y, vector.z}; }
        operator glm::vec3() const { return {x, y, z}; }  // NOLINT(google-explicit-constructor)
        SerializedVector3 operator+(SerializedVector3 other) const { return {x + other.x, y + other.y, z + other.z}; }
        SerializedVector3 operator-(SerializedVector3 other) const { return {x - other.x, y - other.y, z - other.z}; }

        void Fields(auto& field) {
            field("x", x);
            field("y", y);
            field("z", z);
        }
    };

    std::string Name;
    SerializedVector3 LocalPosition;
    float RectWidth = 0;
    float RectHeight = 0;

    // Filled by position, so the order of the members counts: swapping width and height in the
    // struct would swap them here without an error.
    static MaskPreset DefaultPreset() { return {"DefaultMask", {0.77f, 0.658f, 0}, 293.48f, 450.154f}; }

    void Fields(auto& field) {
        field("Name", Name);
        field("LocalPosition", LocalPosition);
        field("RectWidth", RectWidth);
        field("RectHeight", RectHeight);
    }
};

struct AlchemyCardGlobalPresets {
    OrderedMap<std::string, MaskPreset> MaskPresets;
    OrderedMap<std::string, IPPreset> IPPresets;

    void Fields(auto& field) {
        field("MaskPresets", MaskPresets);
        field("IPPresets", IPPresets);
    }
};

}  // namespace Halvery::Vantrel
