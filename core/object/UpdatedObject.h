#pragma once

#include <vector>

class EventForwarder;
class NotifyEvent;

/// An object whose reaction to a burst of changes can be held back until the burst is over.
///
///     {
///         const UpdatedObject::Lock hold(control);
///         control.opacity = 128;
///         control.visible = true;
///     } // one update
class UpdatedObject {
public:
    /// Holds the update back for a scope.
    class Lock {
    public:
        explicit Lock(UpdatedObject& object) : object(object) { object.lock(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        /// Lets an exception from the update through, unless another one is already on its way.
        ~Lock() noexcept(false);

    private:
        UpdatedObject& object;
    };

    UpdatedObject() = default;
    UpdatedObject(const UpdatedObject&) = delete;
    UpdatedObject& operator=(const UpdatedObject&) = delete;
    virtual ~UpdatedObject();

    /// Updates now, or at the last `unlock`. A request made by the update itself is dropped.
    void requestUpdate();

    void lock() { ++lockCount; }
    void unlock();
    bool isLocked() const { return lockCount > 0; }

protected:
    /// Fires the pending forwarders, in the order of their construction. A handler may destroy this object.
    virtual void update();

private:
    friend class EventForwarder;

    enum class State { idle, pending, updating };

    void runUpdate();

    std::vector<EventForwarder*> forwarders;
    State state = State::idle;
    unsigned lockCount = 0;
    bool* destroyed = nullptr; ///< Points into the running update's stack frame.
};

/// Fires an event from its owner's next update. It is a member of that owner.
class EventForwarder {
public:
    EventForwarder(NotifyEvent& event, UpdatedObject& owner, void* argument);
    EventForwarder(const EventForwarder&) = delete;
    EventForwarder& operator=(const EventForwarder&) = delete;

    /// Marks the event pending and requests the owner's update.
    void request();

    /// Returns false when a handler destroyed the event, and with it this forwarder.
    bool fireIfPending();

    bool pending = false;

private:
    NotifyEvent& event;
    UpdatedObject& owner;
    void* argument;
};
