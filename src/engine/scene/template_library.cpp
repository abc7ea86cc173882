/*
 * Loads markup files into tables keyed by name, then answers lookups from them. The constructor
 * passes file contents to Add, which sorts them into colours, styles and definitions.
 * FindBlueprint expands a definition when it is first asked for and keeps the result, so markup
 * added later does not change a blueprint that is already resolved.
 */
#include "engine/scene/template_library.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/template_expander.hpp"

namespace Engine {

TemplateLibrary::TemplateLibrary() {
    const std::filesystem::path assets = Files::AssetsDirectory();
    // The theme comes first, so its definitions and styles win over later ones of the same name.
    // Colours work the other way: the last one read replaces the others.
    for (const char* folder : {"theme", "templates"}) {
        std::error_code absent;
        // With an error_code, a missing folder yields an empty range instead of an exception.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder, absent)) {
            if (entry.path().extension() != ".xml") continue;
            Add(Files::Read(entry.path()), entry.path().lexically_relative(assets).string());
        }
    }
}

void TemplateLibrary::Add(std::string_view xml, std::string_view fileName) {
    auto root = Markup::Parse(xml, fileName);
    if (!root) return;
    if (root->Tag != "templates" && root->Tag != "theme") {
        // The folder is not part of the name: "templates/a/Shop.xml" and "templates/b/Shop.xml"
        // would both define "Shop".
        return Define(std::filesystem::path(fileName).stem(), std::move(*root));
    }
    for (Markup& child : root->Children) {
        // Copied into a string of its own, because the attributes are erased or moved away below.
        std::string name(child.Get("id", child.Get("name")));
        if (name.empty()) {
            child.Complain("a definition needs an id");
        } else if (child.Tag == "color") {
            const auto color = Color::FromHtml(child.Get("value"));
            if (!color) child.Complain("not a colour");
            // A bad colour is still entered, as white, so looking it up succeeds.
            colors[name] = color.value_or(Color::White);
        } else if (child.Tag == "style") {
            std::erase_if(child.Attributes,
                          [](const auto& entry) { return entry.Name == "id" || entry.Name == "name"; });
            // The child is copied, not moved, so it can still report a duplicate.
            if (const auto [other, added] = styles.try_emplace(name, child); !added) {
                child.Complain(fmt::format("style '{}' is already defined at {}", name, other->second.Where));
            }
        } else {
            Define(std::move(name), std::move(child));
        }
    }
}

void TemplateLibrary::Define(std::string name, Markup markup) {
    if (const Markup* other = FindDefinition(name)) {
        return markup.Complain(fmt::format("'{}' is already defined at {}", name, other->Where));
    }
    definitions.emplace(std::move(name), std::move(markup));
}

const Markup* TemplateLibrary::FindDefinition(std::string_view name) const {
    const auto found = definitions.find(name);
    return found == definitions.end() ? nullptr : &found->second;
}

std::vector<std::string> TemplateLibrary::Names(std::string_view tag) const {
    std::vector<std::string> names;
    for (const auto& [name, markup] : definitions) {
        if (tag.empty() || markup.Tag == tag) names.push_back(name);
    }
    return names;
}

// Component definitions give null, as they have no node to build. The scope counter is shared by
// all expansions.
const NodeBlueprint* TemplateLibrary::FindBlueprint(std::string_view name) {
    if (const auto found = blueprints.find(name); found != blueprints.end()) return found->second.get();
    const Markup* definition = FindDefinition(name);
    if (!definition || IsComponentTag(definition->Tag)) return nullptr;
    return blueprints.emplace(name, ExpandTemplate(*this, name, lastScope)).first->second.get();
}

// For the tag "text" and the name "title" this tries "text.title", then "title".
const Markup* TemplateLibrary::FindStyle(std::string_view tag, std::string_view name) const {
    auto found = styles.find(fmt::format("{}.{}", tag, name));
    if (found == styles.end()) found = styles.find(name);
    return found == styles.end() ? nullptr : &found->second;
}

std::optional<Color> TemplateLibrary::FindColor(std::string_view name) const {
    const auto found = colors.find(name);
    return found == colors.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace Engine
