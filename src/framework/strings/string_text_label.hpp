#pragma once

#include <string>

#include "engine/scene/component.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

/// Gives the label on its node the text of `stringID`, once, when it starts.
class StringTextLabel : public Component {
public:
    std::string StringID;

protected:
    void Bind(Binder& bind) override;
    void Start() override;
};

}  // namespace Ostrell::Tamber
