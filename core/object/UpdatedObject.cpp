/*
 * Runs an update at once, or, while locked, notes it as pending for the last `unlock`. Forwarders
 * use this to fire their events together.
 */
#include "core/object/UpdatedObject.h"

#include "core/object/NotifyEvent.h"
#include "core/object/ScopeExit.h"

#include <exception>

UpdatedObject::Lock::~Lock() noexcept(false) {
    try {
        object.unlock();
    } catch (...) {
        // The exception caught here no longer counts as uncaught, so zero means that no other one
        // is unwinding the stack, where a second throw would terminate the program.
        if (std::uncaught_exceptions() == 0)
            throw;
    }
}

UpdatedObject::~UpdatedObject() {
    if (destroyed)
        *destroyed = true;
}

void UpdatedObject::requestUpdate() {
    if (isLocked())
        state = State::pending;
    else if (state != State::updating)
        runUpdate();
}

void UpdatedObject::unlock() {
    if (--lockCount == 0 && state == State::pending)
        runUpdate();
}

void UpdatedObject::update() {
    for (EventForwarder* forwarder : forwarders) {
        // False means that the forwarder is gone, and its owner with it, so the loop must not
        // touch the list again.
        if (!forwarder->fireIfPending())
            return;
    }
}

void UpdatedObject::runUpdate() {
    // Set before the check, so that a request left pending by a nested lock is dropped.
    state = State::updating;
    if (destroyed != nullptr) // a lock taken and released inside the update must not enter it again
        return;

    bool gone = false;
    destroyed = &gone;
    const ScopeExit finish([&] {
        // Once the object is destroyed, only this local flag may still be read.
        if (gone)
            return;
        destroyed = nullptr;
        state = State::idle;
    });
    update();
}

EventForwarder::EventForwarder(NotifyEvent& event, UpdatedObject& owner, void* argument)
    : event(event), owner(owner), argument(argument) {
    owner.forwarders.push_back(this);
}

void EventForwarder::request() {
    pending = true;
    owner.requestUpdate();
}

bool EventForwarder::fireIfPending() {
    if (!pending)
        return true;
    if (!event.fire(argument))
        return false;
    pending = false;
    return true;
}
