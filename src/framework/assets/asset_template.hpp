#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Replaces its node's children with a copy of the template that game data names: the one whose id is the prefix
/// followed by the name, such as "Prefabs/StarterPack".
class AssetTemplate : public Component {
public:
    /// Gets null when the error template had to stand in.
    using LoadCallback = std::function<void(Node*)>;
    static constexpr const char* ERROR_TEMPLATE_PATH = "Templates/LoadingErrorTemplate";

    LoadCallback OnLoadCallback;

    void LoadTemplate(const std::string& assetName, const std::string& localPrefix, LoadCallback callback = {});
    template <class Data>
        requires requires(Data data) { data.TemplateName; }
    void LoadTemplate(const Data& templateData, LoadCallback callback = {}) {
        LoadTemplate(templateData.TemplateName, templateData.LocalPrefix, std::move(callback));
    }
};

}  // namespace Halvery::Vantrel
