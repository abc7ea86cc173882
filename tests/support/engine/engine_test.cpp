/*
 * Steps an application by frames of fixed length and fails a test that leaves errors in its log.
 * Waiting of every kind here goes through Step, so time advances in whole frames.
 */
#include "support/engine/engine_test.hpp"

#include <cstdlib>

#include "engine/scene/template.hpp"
#include "engine/scene/template_library.hpp"

namespace Engine {

std::string RunningTestName() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return test ? fmt::format("{}.{}", test->test_suite_name(), test->name()) : "";
}

void SaveToGallery(const Bitmap& picture, std::string_view name) {
    if (const char* gallery = std::getenv("VANTREL_GALLERY"))
        picture.SavePng(std::filesystem::path(gallery) / fmt::format("{}.png", name));
}

EngineTest::EngineTest() {
    application.emplace();
}

EngineTest::~EngineTest() {
    // Ends the application before the log is read, so that errors from its shutdown count too. A
    // derived fixture may have reset it already, which is harmless.
    application.reset();
    EXPECT_THAT(log.TakeErrors(), testing::IsEmpty());
}

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) application->Step(FrameLength);
}

void EngineTest::RunFor(Seconds duration) {
    // A tenth of a second gives 6 frames.
    Step(RoundToInt(duration / FrameLength));
}

bool EngineTest::RunUntil(const std::function<bool()>& condition, Seconds limit) {
    for (Seconds waited{}; waited < limit; waited += FrameLength) {
        if (condition()) return true;
        Step();
    }
    // The last step may have met the condition just as the limit ran out.
    return condition();
}

Node& EngineTest::Build(std::string_view xml, Node* parent) {
    const std::string name = fmt::format("Built{}", ++built);
    Global<TemplateLibrary>().Add(xml, name + ".xml");
    return Template::Find(name).Instantiate(parent);
}

}  // namespace Engine
