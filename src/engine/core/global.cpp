#include "engine/core/global.hpp"

#include <stdexcept>
#include <utility>

namespace Engine {

Globals::Globals() {
    if (current) throw std::logic_error("Only one application can exist at a time");
    current = this;
}

Globals::~Globals() {
    // A destructor may ask for a global that has gone already; that one is made again and goes next.
    while (!created.empty()) {
        const Entry entry = created.back();
        created.pop_back();
        entry.Delete(slots[entry.Slot]);
        slots[entry.Slot] = nullptr;
    }
    current = nullptr;
}

std::size_t Globals::NextSlot() {
    static std::size_t next = 0;
    return next++;
}

void* Globals::Create(std::size_t slot, void* (*make)(), void (*destroy)(void*)) {
    if (!current) throw std::logic_error("Global state was used while no application exists");
    void* value = make();
    if (current->slots.size() <= slot) current->slots.resize(slot + 1);
    current->slots[slot] = value;
    current->created.push_back({slot, destroy});
    return value;
}

}  // namespace Engine
