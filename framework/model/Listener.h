#pragma once

#include "framework/model/GenericPlugin.h"

class LockedObject;

/// The open editor, as the model sees it. Calls come on any thread.
class GenericPlugin::Listener {
public:
    /// Held while the model changes display data, so that none is drawn half written. May be null.
    virtual LockedObject* getInterfaceLock() = 0;

    /// Queues an event; the model's codes are those of `ListenerEvent`. It must neither block nor allocate.
    virtual void postEvent(std::int32_t code, std::int32_t argument) = 0;

protected:
    ~Listener() = default;
};
