/*
 * Tracks what becomes of an object through a separate Lifetime record that references and tasks
 * share and that can outlive it. The methods set flags or counters there first and then notify the
 * Scheduler, so that whoever reacts already sees the new state. Failures caught around hooks pass
 * through ReportFailure, which decides whether they are worth logging.
 */
#include "engine/core/object.hpp"

#include <cstdlib>
#include <vector>

#include <cxxabi.h>

#include "engine/core/global.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scheduler.hpp"

namespace Engine {
namespace {

struct KeptObjects {
    std::vector<std::shared_ptr<Object>> Objects;
};

void NoticeOwnerLost() {
    // Objects can die while the globals do not exist, and then there is no Scheduler to tell.
    if (Globals::Exist()) Global<Scheduler>().NoticeOwnerLost();
}

}  // namespace

MissingObject::MissingObject(const std::type_info& pointerType)
    : runtime_error("Missing object: " + TypeName(pointerType)) {}

std::string TypeName(const std::type_info& type) {
    // The demangled name is allocated with malloc, hence std::free. It is null on failure, and the
    // raw name is used instead.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                      std::free);
    return name ? name.get() : type.name();
}

std::string SimpleTypeName(const std::type_info& type) {
    const std::string name = TypeName(type);
    // Searching backwards from the first '<' ignores scopes inside template arguments:
    // "Engine::Ref<Game::Door>" gives "Ref<Game::Door>". Without a '<' the search covers the whole
    // name.
    const auto scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

void ReportFailure(const Lifetime* owner) {
    try {
        // Rethrows the exception in flight to sort it by type, so this must be called from inside
        // a handler; elsewhere it would terminate the program.
        throw;
    } catch (const Cancelled&) {
    } catch (const MissingObject&) {
        if (!owner || !owner->Destroyed) Log::Exception(std::current_exception());
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

Object::~Object() {
    // A count of 1 means that no one else holds the record, so there is no one to inform.
    if (lifetime && lifetime.use_count() > 1) Abandon();
}

const std::shared_ptr<Lifetime>& Object::GetLifetime() const {
    // Made on first request, so an object that is never referred to has no record.
    if (!lifetime) lifetime = std::make_shared<Lifetime>();
    return lifetime;
}

void Object::MarkDestroyed() {
    // Creates the record if need be, so that references made later read as missing too.
    GetLifetime()->Destroyed = true;
    NoticeOwnerLost();
}

void Object::Abandon() {
    // Set before MarkDestroyed sends the notice, so both flags are visible by then.
    GetLifetime()->Abandoned = true;
    MarkDestroyed();
}

void Object::StopAllRoutines() {
    if (!lifetime) return;
    // Only the epoch moves, so references to the object stay valid.
    ++lifetime->RoutineEpoch;
    NoticeOwnerLost();
}

void KeepUntilFrameEnd(std::shared_ptr<Object> object) {
    Global<KeptObjects>().Objects.push_back(std::move(object));
}

void ReleaseKeptObjects() {
    // The list is emptied before the old objects die, so a destructor that keeps another object
    // adds it to the new list, where it waits for the next release.
    std::exchange(Global<KeptObjects>().Objects, {});
}

}  // namespace Engine
