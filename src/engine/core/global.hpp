#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/no_copies.hpp"

namespace Engine {

/// Owns what would otherwise be static variables. The `Application` is one, so that the game can end and start again
/// in one process. Only one exists at a time, on the main thread.
class Globals : private NoCopies {
public:
    Globals();
    ~Globals();

    static bool Exist() { return current != nullptr; }

    template <class T>
    static T& Get() {
        static const std::size_t slot = NextSlot();
        if (current && slot < current->slots.size() && current->slots[slot]) {
            return *static_cast<T*>(current->slots[slot]);
        }
        return *static_cast<T*>(
            Create(slot, []() -> void* { return new T(); }, [](void* value) { delete static_cast<T*>(value); }));
    }

private:
    struct Entry {
        std::size_t Slot;
        void (*Delete)(void*);
    };

    static std::size_t NextSlot();
    static void* Create(std::size_t slot, void* (*make)(), void (*destroy)(void*));

    static inline Globals* current = nullptr;
    std::vector<void*> slots;
    std::vector<Entry> created;
};

/// The application's one `T`: default-constructed on first use, destroyed with the application, newest first.
/// For a class's static data, declare a small private struct and keep it here.
template <class T>
T& Global() {
    return Globals::Get<T>();
}

}  // namespace Engine
