/*
 * Swaps the children of a node for a copy of a named template, or of the error template when the
 * name is not found. It all happens within the call, and the callback runs last, once the copy is
 * reset, active and on the holder's layer.
 */
#include "framework/assets/asset_template.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/template.hpp"
#include "framework/transform_utils.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(AssetTemplate);

void AssetTemplate::LoadTemplate(const std::string& assetName, const std::string& localPrefix, LoadCallback callback) {
    OnLoadCallback = callback;
    const Template found = Template::Find(localPrefix + assetName);
    if (!found) {
        Log::Warning("There was an error loading ({}) from the local resources, loading fallback template instead",
                     assetName);
    }

    Node& holder = GetNode();
    holder.DestroyChildren();
    Node& copy = (found ? found : Template::Find(ERROR_TEMPLATE_PATH)).Instantiate(&holder);
    if (!found) copy.SetName(assetName + " (LoadError)");
    TransformUtils::ResetProperties(copy);
    copy.SetActive(true);
    SceneObjectExtensions::SetLayer(&copy, holder.Layer(), true);
    // Null tells the caller of the failure, although the error copy is in place.
    if (callback) callback(found ? &copy : nullptr);
}

}  // namespace Halvery::Vantrel
