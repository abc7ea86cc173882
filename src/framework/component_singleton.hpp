#pragma once

#include "engine/scene/scenes.hpp"
#include "framework/singleton.hpp"

namespace Ostrell::Tamber {

/// A manager that is a component placed in a scene. It never creates itself.
template <class T>
class ComponentSingleton : public Component {
public:
    /// Throws `MissingObject` when no scene holds one: ask `IsReady` first where that can be.
    static T& Instance() { return *Ref<T>(Find()); }

    /// Null when no scene holds one, which is an error only before the first was initialised.
    static T* Find() {
        State& state = Global<State>();
        if (!state.Registered) state.Registered = Global<Scenes>().FindComponent<ComponentSingleton>();
        ComponentSingleton* found = state.Registered.Get();
        if (found) {
            found->InitializeOnce();
        } else if (!state.InitializedAtLeastOnce) {
            Log::Error("Missing Singleton '{}'", SimpleTypeName(typeid(T)));
        }
        return static_cast<T*>(found);
    }

    static bool IsReady() { return static_cast<bool>(Global<State>().Registered); }
    static bool IsAvailable() { return IsReady() || Global<Scenes>().FindComponent<ComponentSingleton>(); }
    static bool Destroyed() { return !IsReady(); }
    static std::string LogTag() { return "[" + SimpleTypeName(typeid(T)) + "]"; }

    static void Dispose() {
        if (const auto registered = std::exchange(Global<State>().Registered, nullptr)) registered->GetNode().Destroy();
    }

protected:
    virtual void Initialize() {}
    virtual void Destroy() {}

    void Awake() override {
        State& state = Global<State>();
        if (!state.Registered) {
            state.Registered = this;
        } else if (state.Registered.Get() != this) {
            Log::Error("Two instances of the same singleton '{} ({})'", Name(), TypeName(typeid(T)));
        }
        InitializeOnce();
    }

    void OnDestroy() override {
        Guarded([this] { Destroy(); });
        State& state = Global<State>();
        state.Registered = nullptr;
        state.NeedInitialization = true;
    }

private:
    struct State {
        Ref<ComponentSingleton> Registered;
        bool InitializedAtLeastOnce = false;
        bool NeedInitialization = true;
    };

    void InitializeOnce() {
        State& state = Global<State>();
        if (!std::exchange(state.NeedInitialization, false)) return;
        state.InitializedAtLeastOnce = true;
        Initialize();
    }
};

}  // namespace Ostrell::Tamber

namespace Halvery::DEVEzaduv {

/// A manager that is a component, found in the scenes or else made on a node that survives scene loads.
template <class T>
class SceneSingleton : public Component {
public:
    /// Throws `MissingObject` once the application is shutting down.
    static T& Instance() { return *Ref<T>(Find()); }

    /// Null once the application is shutting down.
    static T* Find() {
        State& state = Global<State>();
        if (state.ShuttingDown) {
            Log::Warning("[Singleton] Instance '{}' already destroyed. Returning null.", TypeName(typeid(T)));
            return nullptr;
        }
        if (!state.Instance) state.Instance = Global<Scenes>().FindComponent<T>();
        if (!state.Instance) {
            Node& node = Node::Create(TypeName(typeid(T)) + " (Singleton)");
            node.KeepAcrossScenes();
            state.Instance = node.AddComponent<T>();
        }
        return state.Instance.Get();
    }

    static bool IsReady() { return Global<State>().Instance && !Global<State>().ShuttingDown; }

    virtual void Shutdown() { Global<State>().ShuttingDown = true; }

protected:
    void OnApplicationQuit() override { Shutdown(); }
    void OnDestroy() override { Shutdown(); }

private:
    struct State {
        Ref<T> Instance;
        bool ShuttingDown = false;
    };
};

}  // namespace Halvery::DEVEzaduv
