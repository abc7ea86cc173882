#pragma once

#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/application.hpp"
#include "engine/core/log_capture.hpp"
#include "engine/render/bitmap.hpp"
#include "engine/scene/node.hpp"

namespace Engine {

/// "Suite.Name" of the running test, a parameterised one's with its instance: "Tiers/Suite.Name/2". Empty between
/// tests.
std::string RunningTestName();

/// Writes <name>.png into the folder that VANTREL_GALLERY names, if it names one, for pictures that no GUI shows.
void SaveToGallery(const Bitmap& picture, std::string_view name);

/// An application without a window, stepped by hand. An error line that the test does not take fails it.
class EngineTest : public testing::Test {
protected:
    static constexpr Seconds FrameLength{1.0 / 60};

    EngineTest();
    ~EngineTest() override;

    void Step(int frames = 1);
    void RunFor(Seconds duration);
    /// False when `limit` passes first.
    bool RunUntil(const std::function<bool()>& condition, Seconds limit = Seconds(120));

    template <class T>
    T Await(const Task<T>& task) {
        RunUntil([&] { return task.IsDone(); });
        return task.Result();
    }

    /// Defines a template from the text and instantiates it.
    Node& Build(std::string_view xml, Node* parent = nullptr);

    LogCapture log;
    std::optional<Application> application;

private:
    int built = 0;
};

}  // namespace Engine
