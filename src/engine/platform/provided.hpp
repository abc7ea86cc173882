#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/global.hpp"

namespace Engine {

namespace Detail {

template <class Service>
struct ServiceSlot {
    std::shared_ptr<Service> Current;
};

}  // namespace Detail

/// The application's implementation of an interface: the one given to `Provide`, else `Service::CreateDefault()`.
template <class Service>
Service& Provided() {
    std::shared_ptr<Service>& current = Global<Detail::ServiceSlot<Service>>().Current;
    if (!current) current = Service::CreateDefault();
    return *current;
}

template <class Service>
void Provide(std::type_identity_t<std::shared_ptr<Service>> implementation) {
    Global<Detail::ServiceSlot<Service>>().Current = std::move(implementation);
}

}  // namespace Engine
