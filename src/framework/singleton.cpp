/*
 * Fills singleton slots and ties each object that does not live for the process to one shared
 * event, whose raising empties them.
 */
#include "framework/singleton.hpp"

namespace Ostrell::Tamber {
namespace {

struct Releases {
    Event<> Called;
};

}  // namespace

Event<>& SingletonBase::ReleaseCalled() {
    return Global<Releases>().Called;
}

void SingletonBase::ReleaseAll() {
    ReleaseCalled().Raise();
}

void SingletonBase::Install(Slot& slot, SingletonBase* created) {
    slot.reset(created);
    if (!created->LivesForTheProcess()) ReleaseCalled().Subscribe(created, [&slot] { Release(slot); });
}

void SingletonBase::Release(Slot& slot) {
    if (!slot) return;
    KeepUntilFrameEnd(slot);
    SingletonBase& released = *slot;
    // The slot is still filled here, so `Instance` called from `OnRelease` gives this object and
    // creates no second one.
    Guarded([&] { released.OnRelease(); });
    released.Abandon();
    slot.reset();
}

}  // namespace Ostrell::Tamber
