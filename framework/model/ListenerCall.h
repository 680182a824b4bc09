#pragma once

#include "core/platform/CriticalSection.h"
#include "framework/model/Listener.h"

/// Keeps the attached listener from going away for a scope, by raising the counter that `setListener` waits for.
class GenericPlugin::ListenerCall {
public:
    explicit ListenerCall(GenericPlugin& plugin) : busy(plugin.busy) {
        // In this order: a listener that is still seen after the increment is one that `setListener` will wait on.
        ++busy;
        listener = plugin.listener;
    }

    ListenerCall(const ListenerCall&) = delete;
    ListenerCall& operator=(const ListenerCall&) = delete;
    ~ListenerCall() { --busy; }

    /// Null without a listener.
    Listener* get() const { return listener; }

private:
    std::atomic<int>& busy;
    Listener* listener;
};

/// Holds the attached listener's interface lock, if there is one, for a scope.
class GenericPlugin::InterfaceLock {
public:
    explicit InterfaceLock(GenericPlugin& plugin) : call(plugin), hold(lockOf(call.get())) {}

private:
    static CriticalSection* lockOf(Listener* listener) {
        LockedObject* object = listener ? listener->getInterfaceLock() : nullptr;
        return object ? &object->getLock() : nullptr;
    }

    ListenerCall call;
    ScopedLock hold;
};
