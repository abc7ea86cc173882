#pragma once

#include <string>

#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// A sprite by its name within a sprite sheet.
struct SpriteData {
    std::string SpriteName;
    std::string AtlasName;

    void Fields(auto& field) {
        field("SpriteName", SpriteName);
        field("AtlasName", AtlasName);
    }
};

/// A template, found under LocalPrefix + TemplateName.
struct AssetTemplateData {
    std::string TemplateName;
    std::string LocalPrefix = "Prefabs/";

    void Fields(auto& field) {
        field("PrefabName", TemplateName);
        field("LocalPrefix", LocalPrefix);
    }
};

}  // namespace Halvery::Vantrel
