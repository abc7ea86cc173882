#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/template_library.hpp"

namespace Engine {

/// Capitalised tags are components; the others are nodes.
bool IsComponentTag(std::string_view tag);

/// Resolves a template's pieces, parameters and styles. Mistakes are logged with file and line and left out.
std::unique_ptr<NodeBlueprint> ExpandTemplate(const TemplateLibrary& library, std::string_view name, int& lastScope);

}  // namespace Engine
