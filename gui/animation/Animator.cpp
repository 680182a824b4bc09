/*
 * Drives borrowed objects and owned animations from one timer. A tick fires `frame` and then
 * animates the entries that were present when it began. Removal only nulls an entry's object; the
 * entries themselves are erased outside a tick or at its end, so indices stay valid and an
 * animation is not destroyed while it runs.
 */
#include "gui/animation/Animator.h"

#include "core/object/ScopeExit.h"
#include "gui/platform/Timer.h"
#include "gui/platform/UserInterface.h"

#include <algorithm>

namespace gui {

namespace {

int intervalMsFor(int framesPerSecond) {
    constexpr int millisecondsPerSecond = 1000;
    // The clamp avoids a division by zero and an interval of 0: 10 frames give 100 ms, 5000 give 1
    // ms.
    return millisecondsPerSecond / std::clamp(framesPerSecond, 1, millisecondsPerSecond);
}

} // namespace

Animator::Animator(UserInterface& userInterface) : timer(&userInterface.adopt(userInterface.createTimer())) {
    timer->interval = intervalMsFor(framesPerSecond);
    timer->frameSynced = true;
    timer->fired.setPrimaryHandler(this, &Animator::tick);
}

Animator::~Animator() {
    if (timer)
        timer->ui().destroy(*timer);
}

void Animator::propertyChanged(AbstractProperty& /*property*/) {
    if (!timer)
        return;
    timer->interval = intervalMsFor(framesPerSecond);
    timer->running = running.get();
}

void Animator::addObject(AnimatedObject& object, const Control* target) {
    entries.push_back({&object, target, nullptr, nullptr});
}

void Animator::addAnimation(std::unique_ptr<Animation> animation) {
    // Must come before the new entry is added, which has the same property address and would be
    // removed too.
    stopAnimation(animation->property);
    Animation& added = *animation;
    entries.push_back({&added, added.target, added.property, std::move(animation)});
}

template <typename Predicate>
void Animator::removeIf(Predicate matches) {
    for (Entry& entry : entries) {
        if (matches(entry))
            entry.object = nullptr;
    }
    if (!ticking)
        dropRemoved();
}

void Animator::dropRemoved() {
    std::erase_if(entries, [](const Entry& entry) { return entry.object == nullptr; });
}

void Animator::removeObject(const AnimatedObject& object) {
    removeIf([&object](const Entry& entry) { return entry.object == &object; });
}

void Animator::removeTarget(const Control& target) {
    removeIf([&target](const Entry& entry) { return entry.target == &target; });
}

void Animator::stopAnimation(const void* property) {
    if (property)
        removeIf([property](const Entry& entry) { return entry.property == property; });
}

void Animator::tick() {
    // A nested tick would clear `ticking` and erase entries under the outer loop.
    if (ticking)
        return;
    const SafePointer self(this);
    ticking = true;
    const ScopeExit finish([&self] {
        if (self) {
            self->ticking = false;
            self->dropRemoved();
        }
    });

    const std::size_t dueCount = entries.size();
    frame.fire(this);
    // A handler may destroy the animator, so `self` is tested before `entries` is touched.
    // Indexing survives a reallocation when handlers add entries.
    for (std::size_t i = 0; self && i < dueCount; ++i) {
        if (AnimatedObject* object = entries[i].object)
            object->animate();
    }
}

} // namespace gui
