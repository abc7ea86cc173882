#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/blueprint.hpp"

namespace Engine {

/// Every template, shared definition, style and theme colour in assets/templates and assets/theme.
/// Reached as `Global<TemplateLibrary>()`; the files are read on first use.
class TemplateLibrary {
public:
    TemplateLibrary();

    /// Adds what one file defines. A file of a single template names it: "Shop.xml" defines "Shop".
    void Add(std::string_view xml, std::string_view fileName);

    /// As authored: a template, or a named component definition such as a shared animator.
    const Markup* FindDefinition(std::string_view name) const;
    /// The names of the definitions whose outermost tag is `tag`, or of all.
    std::vector<std::string> Names(std::string_view tag = {}) const;
    /// Resolved on first use. Null when unknown.
    const NodeBlueprint* FindBlueprint(std::string_view name);
    /// Whether that template has been resolved already.
    bool IsResolved(std::string_view name) const { return blueprints.contains(name); }
    /// "tag.name" if there is one, else "name".
    const Markup* FindStyle(std::string_view tag, std::string_view name) const;
    std::optional<Color> FindColor(std::string_view name) const;

private:
    void Define(std::string name, Markup markup);

    template <class T>
    using Table = std::map<std::string, T, std::less<>>;
    Table<Markup> definitions;
    Table<Markup> styles;
    Table<Color> colors;
    Table<std::unique_ptr<NodeBlueprint>> blueprints;
    int lastScope = 0;
};

}  // namespace Engine
