#pragma once

#include <memory>
#include <type_traits>
#include <vector>

/// A multicast event: one primary handler, then the added ones from the newest to the oldest.
///
///     button.clickedEvent.addHandler(this, &Dialog::close);
///
/// A handler is a member function that takes the event's `void*` argument, or nothing. While the event fires, a
/// handler may add, remove or replace handlers and may even destroy the event: a removed handler does not run, and
/// an added one waits for the next firing. Firing takes no lock and allocates nothing.
class NotifyEvent {
public:
    class Handler {
    public:
        virtual ~Handler() = default;
        virtual void invoke(void* argument) = 0;

        /// True when `other` was made for the same object and member function.
        virtual bool matches(const Handler& other) const = 0;
    };

    template <typename T, typename Method = void (T::*)(void*)>
    class HandlerImpl final : public Handler {
    public:
        HandlerImpl(T* object, Method method) : object(object), method(method) {}

        // The call may delete this handler, so nothing follows it.
        void invoke([[maybe_unused]] void* argument) override {
            if constexpr (std::is_invocable_v<Method, T*, void*>)
                (object->*method)(argument);
            else
                (object->*method)();
        }

        bool matches(const Handler& other) const override {
            const auto* same = dynamic_cast<const HandlerImpl*>(&other);
            return same && same->object == object && same->method == method;
        }

    private:
        T* object;
        Method method;
    };

    NotifyEvent() = default;
    NotifyEvent(const NotifyEvent&) = delete;
    NotifyEvent& operator=(const NotifyEvent&) = delete;
    ~NotifyEvent();

    /// Returns false when a handler destroyed the event; its owner is then gone too.
    bool fire(void* argument);

    /// Replaces the primary handler; null removes it.
    void setPrimaryHandler(std::unique_ptr<Handler> handler) { primaryHandler = std::move(handler); }

    template <typename T, typename Method>
    void setPrimaryHandler(T* object, Method method) {
        setPrimaryHandler(std::make_unique<HandlerImpl<T, Method>>(object, method));
    }

    template <typename T, typename Method>
    void addHandler(T* object, Method method) {
        handlers.push_back(std::make_unique<HandlerImpl<T, Method>>(object, method));
    }

    /// Removes the added handlers that were made for this pair.
    template <typename T, typename Method>
    void removeHandler(T* object, Method method) {
        removeMatching(HandlerImpl<T, Method>(object, method));
    }

private:
    class Firing;

    void removeMatching(const Handler& pattern);

    std::unique_ptr<Handler> primaryHandler;
    std::vector<std::unique_ptr<Handler>> handlers; ///< Has gaps only while the event fires.
    Firing* innermostFiring = nullptr;
};
