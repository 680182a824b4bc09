/*
 * Checks change notification, deferred updates, granular task scheduling and the interval timer,
 * mostly through strings that record who was called and when. Receivers append their letter before
 * they react, so the call still shows when the reaction throws or destroys its caller. Updates are
 * requested through a forwarder and run at once, or when the outermost lock on their object ends.
 */
#include "core/object/EventForwarderList.h"
#include "core/object/NotifyEvent.h"
#include "core/object/Property.h"
#include "core/platform/IntervalTimer.h"
#include "core/tasks/GranularTaskList.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/StandInPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

struct CountingOwner : PropertyOwner {
    void propertyChanged(AbstractProperty& property) override { changes.push_back(&property); }
    std::vector<AbstractProperty*> changes;
};

struct Receiver {
    void receive() {
        log += name;
        if (reaction)
            reaction();
    }

    std::string& log;
    char name;
    std::function<void()> reaction = nullptr;
};

struct Watched : UpdatedObject {
    NotifyEvent changed;
    EventForwarder forwarder{changed, *this, this};
};

struct LoggingTask : GranularTask {
    LoggingTask(std::string& log, int granules, int cost) : log(log) {
        numGranules = granules;
        granuleCost = cost;
    }

    void start() override { log += '('; }
    void finish() override { log += ')'; }

    void run(int first, int count) override {
        for (int granule = first; granule < first + count; ++granule)
            log += std::to_string(granule);
    }

    std::string& log;
};

TEST(Property, TellsItsOwnerOfRealChangesOnly) {
    CountingOwner owner;
    Property<float> gain{1.0f, &owner};
    gain = 1.0f;
    // NaN is unequal even to itself, so a plain comparison would report it as a change.
    gain = std::nanf("");
    EXPECT_TRUE(owner.changes.empty());
    gain = 0.5f;
    EXPECT_EQ(gain, 0.5f);
    EXPECT_EQ(owner.changes, std::vector<AbstractProperty*>{&gain});
}

TEST(Property, ClampsBeforeItCompares) {
    CountingOwner owner;
    LimitedProperty<float> level{5, 0, 10, &owner};
    level = 99;
    level = 11;
    EXPECT_EQ(level, 10);
    level = std::nanf("");
    EXPECT_EQ(level, 0);
    // 99 and 11 both become 10, so only the first counts; NaN becomes the lower limit, which is
    // the second change.
    EXPECT_EQ(owner.changes.size(), 2u);
}

class Event : public testing::Test {
protected:
    Event() {
        event->setPrimaryHandler(&primary, &Receiver::receive);
        for (Receiver* receiver : {&a, &b, &c})
            event->addHandler(receiver, &Receiver::receive);
    }

    std::string fire() {
        log.clear();
        survived = event->fire(nullptr);
        return log;
    }

    std::string log;
    Receiver primary{log, 'P'}, a{log, 'a'}, b{log, 'b'}, c{log, 'c'}, late{log, 'x'};
    std::unique_ptr<NotifyEvent> event = std::make_unique<NotifyEvent>();
    bool survived = false;
};

TEST_F(Event, HandlersMayChangeTheListWhileItFires) {
    // The primary handler runs first, then the others from the newest to the oldest.
    EXPECT_EQ(fire(), "Pcba");
    primary.reaction = [this] { event->setPrimaryHandler(nullptr); };
    c.reaction = [this] {
        event->removeHandler(&c, &Receiver::receive);
        event->removeHandler(&b, &Receiver::receive);
        event->addHandler(&late, &Receiver::receive);
    };
    // b is removed before its turn and skipped; late, added during the round, waits for the next,
    // where as the newest it comes first.
    EXPECT_EQ(fire(), "Pca");
    EXPECT_EQ(fire(), "xa");
    EXPECT_TRUE(survived);
}

TEST_F(Event, AHandlerMayDestroyIt) {
    b.reaction = [this] { event.reset(); };
    // a, still to come, is not called once the event is gone, and fire returns false.
    EXPECT_EQ(fire(), "Pcb");
    EXPECT_FALSE(survived);
}

TEST(UpdatedObject, UpdatesOnceAtTheOutermostUnlockAndNeverReenters) {
    std::string log;
    Watched object;
    Receiver receiver{log, 'u', [&] {
                          // Asking again from within the update, bare or under a lock, must
                          // neither run it again nor leave a request pending.
                          object.forwarder.request();
                          const UpdatedObject::Lock hold(object);
                          object.forwarder.request();
                      }};
    object.changed.addHandler(&receiver, &Receiver::receive);
    {
        const UpdatedObject::Lock outer(object);
        {
            const UpdatedObject::Lock inner(object);
            object.forwarder.request();
            object.forwarder.request();
        }
        EXPECT_EQ(log, "");
    }
    EXPECT_EQ(log, "u");
    EXPECT_FALSE(object.forwarder.pending);
}

TEST(UpdatedObject, AHeldBackUpdateThatThrowsReachesTheCallerAndLeavesItUsable) {
    std::string log;
    Watched object;
    Receiver receiver{log, 'u', [] { throw std::runtime_error("update"); }};
    object.changed.addHandler(&receiver, &Receiver::receive);
    const auto change = [&](bool fails) {
        const UpdatedObject::Lock hold(object);
        object.forwarder.request();
        if (fails)
            throw std::logic_error("change");
    };

    // The update runs as the lock is released, so its exception leaves change from there. When
    // change is already throwing, the update still runs but its exception is dropped, since one
    // escaping a destructor during unwinding would end the program.
    EXPECT_THROW(change(false), std::runtime_error);
    EXPECT_THROW(change(true), std::logic_error);
    EXPECT_EQ(log, "uu");
}

TEST(UpdatedObject, MayBeDestroyedByItsOwnUpdate) {
    std::string log;
    auto object = std::make_unique<Watched>();
    Receiver receiver{log, 'u', [&] { object.reset(); }};
    object->changed.addHandler(&receiver, &Receiver::receive);
    // Without a lock the update runs inside request, so the object goes while its own call is
    // still on the stack.
    object->forwarder.request();
    EXPECT_EQ(object, nullptr);
}

TEST(EventForwarderList, DeliversEachEntrysLastValueInPendingOrderWithoutAllocating) {
    struct Digits : EventForwarderList::Listener {
        void valueDelivered(std::int32_t value) override { number = number * 10 + value; }
        int number = 0;
    } digits;
    EventForwarderList list;
    auto& first = list.addEntry(digits);
    auto& second = list.addEntry(digits);

    const AllocationCounter allocations;
    {
        const UpdatedObject::Lock hold(list);
        list.post(second, 1);
        list.post(first, 2);
        list.post(second, 3);
    }
    EXPECT_EQ(allocations.count(), 0);
    // second was posted first and keeps its place when its value is replaced: 3, then 2, makes 32.
    EXPECT_EQ(digits.number, 32);

    list.addEntry(digits);
    EXPECT_GT(allocations.count(), 0) << "the counter must be able to see an allocation";
}

TEST(GranularTaskList, SpreadsTheCostOverThePeriodAndCarriesTheRest) {
    std::string log;
    GranularTaskList list;
    list.period = 400;
    list.add(std::make_unique<LoggingTask>(log, 4, 3));
    list.add(std::make_unique<LoggingTask>(log, 9, 9)).enabled = false;
    list.add(std::make_unique<LoggingTask>(log, 0, 1));
    list.add(std::make_unique<LoggingTask>(log, 2, 2));
    list.reset();
    for (int call = 0; call < 5; ++call)
        log += list.advance(100) ? '!' : ' ';
    // The enabled tasks cost 4 * 3 + 2 * 2 = 16, so a quarter of the period buys 4. The first call
    // spends 3 and carries 1, the second spends 3 of 5, the third all 6. The empty task is neither
    // started nor finished, and the fifth call finds nothing left to do.
    EXPECT_EQ(log, "(0 1 23) (01)! ");
}

TEST(IntervalTimer, StaysRightAcrossTheCountersWrap) {
    // Puts the counter 16 ms before its wrap. 40 ms later it reads 24, and only a difference taken
    // modulo 2^32 gives 40.
    standIn::advanceClock(0xfffffff0 - getMillisecondCounter());
    const IntervalTimer timer;
    standIn::advanceClock(40);
    EXPECT_EQ(timer.getElapsed(), 40u);
}

} // namespace
