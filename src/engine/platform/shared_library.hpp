#pragma once

#include <string>

namespace Engine {

/// A library loaded while the program runs, for what the program needs only later: linking it would load it and its
/// own dependencies before the first frame. It stays loaded until the process ends.
class SharedLibrary {
public:
    /// By its file name, such as "libcurl.so.4". When it cannot be loaded, SDL's error says why.
    explicit SharedLibrary(const char* file);

    bool IsLoaded() const { return library != nullptr; }
    /// Why the last load or `Bind` failed.
    static std::string Error();

    /// Points `function` at the library's function of that name. False, with SDL's error saying why, when either the
    /// library or the function is missing.
    template <class Function>
    bool Bind(Function*& function, const char* name) const {
        function = reinterpret_cast<Function*>(Find(name));
        return function != nullptr;
    }

private:
    void* Find(const char* name) const;

    void* library;
};

}  // namespace Engine
