#pragma once

#include "core/object/NotifyEvent.h"
#include "core/object/Property.h"
#include "gui/animation/Animation.h"
#include "gui/controls/SafePointer.h"

#include <memory>
#include <vector>

namespace gui {

class Timer;
class UserInterface;

/// Ticks timed animations and self-redrawing displays: once a rendered frame where the window has a render thread, else
/// at `framesPerSecond`.
///
///     animator.start<FadeAnimation>(panel, 0).duration = 150;
///     animator.addObject(meter, &meter);
///
/// Used under the root lock. Anything may be added or removed during a tick: what is added waits for the next one, and
/// what is removed is not touched again. It may be destroyed before or after its window.
class Animator : public PropertyOwner {
public:
    explicit Animator(UserInterface& userInterface);
    ~Animator() override;

    Property<bool> running{false, this};
    Property<int> framesPerSecond{10, this};

    /// Fired, with the `Animator*`, at the start of every tick.
    NotifyEvent frame;

    /// Runs a `T(*this, arguments...)` in place of any animation of the same property, and destroys it when it ends.
    template <typename T, typename... Arguments>
    T& start(Arguments&&... arguments) {
        auto animation = std::make_unique<T>(*this, std::forward<Arguments>(arguments)...);
        T& started = *animation;
        addAnimation(std::move(animation));
        return started;
    }

    /// Ticks a borrowed object until it, or its target, is removed. An `AnimatedControl` whose `animator` this is
    /// removes itself as a target when it is destroyed.
    void addObject(AnimatedObject& object, const Control* target = nullptr);

    void removeObject(const AnimatedObject& object);
    void removeTarget(const Control& target);

    /// Leaves the property at that address as it is, without firing `finished`.
    void stopAnimation(const void* property);

    void tick();

    Lifetime::Token token() const { return lifetime.token(); }
    void propertyChanged(AbstractProperty& property) override;

private:
    struct Entry {
        /// Null once removed.
        AnimatedObject* object = nullptr;
        const Control* target = nullptr;
        const void* property = nullptr;
        std::unique_ptr<Animation> owned;
    };

    void addAnimation(std::unique_ptr<Animation> animation);

    template <typename Predicate>
    void removeIf(Predicate matches);
    void dropRemoved();

    std::vector<Entry> entries;
    bool ticking = false;
    /// The window owns it, so that either can go first.
    SafePointer<Timer> timer;
    Lifetime lifetime;
};

} // namespace gui
