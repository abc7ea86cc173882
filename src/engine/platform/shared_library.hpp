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

/// Defines a struct `Name` of pointers to the functions of the library `file`, bound when it is made. `LIST(X)` names
/// them as pairs X(member, function), such as X(Volume, Mix_Volume); the function's declaration gives the member its
/// type. `Loaded` tells whether the library and every function were found; `Get()` is the one loaded on first use.
#define SHARED_LIBRARY_FUNCTIONS(Name, file, LIST)                    \
    struct Name {                                                     \
        LIST(SHARED_LIBRARY_MEMBER)                                   \
        bool Loaded = false;                                          \
                                                                      \
        Name() {                                                      \
            const ::Engine::SharedLibrary library(file);              \
            Loaded = library.IsLoaded() LIST(SHARED_LIBRARY_BINDING); \
        }                                                             \
                                                                      \
        static const Name& Get() {                                    \
            static const Name functions;                              \
            return functions;                                         \
        }                                                             \
    }
#define SHARED_LIBRARY_MEMBER(member, function) decltype(&function) member = nullptr;
#define SHARED_LIBRARY_BINDING(member, function) &&library.Bind(member, #function)
