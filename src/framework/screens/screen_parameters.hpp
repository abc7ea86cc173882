#pragma once

#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

/// The base of what a screen is opened with. A screen that gets another type treats it as absent.
struct ScreenParameters {
    ScreenParameters() = default;
    ScreenParameters(const ScreenParameters&) = default;
    ScreenParameters& operator=(const ScreenParameters&) = default;
    virtual ~ScreenParameters() = default;
};

/// Any screen's parameters, or none; converts from a record by value.
class AnyParameters {
public:
    AnyParameters() = default;
    AnyParameters(std::nullptr_t) {}
    template <std::derived_from<ScreenParameters> T>
    AnyParameters(T record) : value(std::make_shared<T>(std::move(record))) {}
    template <std::derived_from<ScreenParameters> T>
    AnyParameters(std::shared_ptr<T> record) : value(std::move(record)) {}

    /// Null when absent or of another type.
    template <class T>
    std::shared_ptr<T> As() const {
        return std::dynamic_pointer_cast<T>(value);
    }

private:
    std::shared_ptr<ScreenParameters> value;
};

struct BasePopupParameters : ScreenParameters {
    std::string Title;
    std::string Message;
    /// Runs whenever the popup exits, also when another GUI only hides it.
    Action Completed;
    /// The name that analytics report instead of the GUI's.
    std::string CustomPopupName;
};

}  // namespace Ostrell::Tamber
