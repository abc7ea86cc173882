#pragma once

#include "engine/input/input_injector.hpp"
#include "engine/scene/component.hpp"
#include "support/engine/engine_test.hpp"

namespace Engine {

/// An application with one screen canvas, and a player's hand.
class UiTest : public EngineTest {
protected:
    /// Builds the elements on a canvas of their own and lets them settle.
    Node& Show(std::string_view elements) {
        canvas = Build(fmt::format(R"(<node class="Canvas" depth="500">{}</node>)", elements));
        Step();
        return *canvas;
    }

    /// By its name, or by a path of names that need not be direct children.
    Node& At(std::string_view path, Node* root = nullptr) const {
        const auto slash = path.find('/');
        Node& found = *Ref<Node>((root ? *root : *canvas).FindDescendant(path.substr(0, slash)));
        return slash == std::string_view::npos ? found : At(path.substr(slash + 1), &found);
    }

    template <class T>
    T& Get(std::string_view path) const {
        return *Ref<T>(At(path).GetComponent<T>());
    }

    Ref<Node> canvas;
    InputInjector hand{[this] { Step(); }};
};

}  // namespace Engine
