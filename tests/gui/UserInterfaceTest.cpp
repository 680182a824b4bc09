#include "gui/animation/Animator.h"
#include "gui/animation/FadeAnimation.h"
#include "gui/animation/ValueAnimation.h"
#include "gui/controls/RootLock.h"
#include "gui/platform/Timer.h"
#include "tests/gui/WindowFixture.h"
#include "tests/support/StandInPlatform.h"

#include <atomic>
#include <thread>

namespace gui {
namespace {

// Records the events addressed to it. The codes go to a vector owned by the test, so they can
// still be read after the component is destroyed.
class Mailbox : public Component {
public:
    Mailbox(UserInterface& userInterface, std::vector<int>& codes) : Component(userInterface), received(codes) {}

    void handlePostedEvent(int code) override { received.push_back(code); }

private:
    std::vector<int>& received;
};

class Events : public WindowFixture, public UserInterface::Listener {
protected:
    static constexpr int closeCode = -1;

    Events() { window.eventHub()->addListener(*this); }

    void handleEvent(int code, int argument) override {
        note(std::to_string(code) + ":" + std::to_string(argument));
        // Closes the window from inside the drain that delivers the event.
        if (code == closeCode)
            closeWindow();
    }

    // Writes brackets even around an empty text, so hiding the hint shows up as "[]".
    void showHelpHint(const std::string& text) override { note("[" + text + "]"); }
};

TEST_F(Events, ComponentsGetTheirsInOrderUnlessDestroyedFirst) {
    std::vector<int> codes;
    auto& kept = window.create<Mailbox>(codes);
    auto& destroyed = window.create<Mailbox>(codes);
    // Posting is allowed from any thread. After the join the posts are all queued, and delivery
    // happens here, on the test's own thread.
    std::thread([&] {
        window.postToUIThread(kept, 1);
        window.postToUIThread(destroyed, 2);
        window.postToUIThread(kept, 3);
        window.postToUIThread(kept, 4, EventQueue::frame);
    }).join();
    window.destroy(destroyed);

    // The frame queue is separate, so 4 overtakes the three posted earlier. The 2 disappears with
    // its target, and events addressed to a component do not reach the listener.
    window.beginFrame();
    EXPECT_EQ(codes, std::vector{4});
    window.drainEvents();
    EXPECT_EQ(codes, (std::vector{4, 1, 3}));
    EXPECT_EQ(takeLog(), "");
}

TEST_F(Events, ADrainStopsWhenAListenerClosesTheWindow) {
    // The 6 is still queued when -1 closes the window. The drain must notice this and not read on
    // in a queue that is gone.
    for (const int code : {5, closeCode, 6})
        window.eventHub()->post(code, 9, EventQueue::uiThread);
    window.drainEvents();
    EXPECT_EQ(takeLog(), "5:9 -1:9");
}

TEST_F(Events, HelpShowsAfterARestAndGoesAtAPress) {
    place(root, {0, 0, 50, 50}).helpText = "one";
    place(root, {50, 0, 100, 50}).helpText = "two";
    window.move({10, 10});
    window.advance(1000);
    // Moving to another control starts the wait of 1500 ms again; the 1000 ms spent on the first
    // do not count.
    window.move({60, 10});
    takeLog();
    window.advance(1499);
    EXPECT_EQ(takeLog(), "");
    window.advance(2000);
    EXPECT_EQ(takeLog(), "[two]");
    // Two presses, but the hint is hidden once.
    window.doubleClick({60, 10});
    EXPECT_EQ(takeLog(), "[]");

    window.helpEnabled = false;
    window.move({10, 10});
    window.advance(2000);
    EXPECT_EQ(takeLog(), "");
}

using Timers = WindowFixture;

TEST_F(Timers, AStartFromAnotherThreadWaitsForTheTick) {
    const auto timer = window.createTimer();
    logAs("fired", timer->fired);
    timer->interval = 10;
    // The running flag is set from outside the UI thread, so the interval does not count from
    // here: otherwise the timer would have fired five times within 59 ms.
    std::thread([&] { timer->running = true; }).join();
    window.advance(59);
    EXPECT_EQ(takeLog(), "");
    window.advance(11);
    EXPECT_EQ(takeLog(), "fired fired");
    // An interval of zero silences the timer rather than making it fire without pause.
    timer->interval = 0;
    window.advance(100);
    EXPECT_EQ(takeLog(), "");
}

TEST_F(Timers, FrameTimersMayComeAndGoDuringAFrame) {
    window.frameClock = true;
    std::array timers{window.createTimer(), window.createTimer(), window.createTimer()};
    for (std::size_t i = 0; i < timers.size(); ++i) {
        timers[i]->frameSynced = true;
        timers[i]->running = i < 2;
        logAs(std::to_string(i), timers[i]->fired);
    }
    // Added after the logging handler, so "0" is noted first. It destroys a timer that is due in
    // the same frame and starts another.
    on(timers[0]->fired, [&] {
        timers[1].reset();
        timers[2]->running = true;
    });
    // Frame-synced timers ignore elapsed time and fire in beginFrame(). Timer 2, started during
    // the first frame, waits for the next.
    window.advance(2000);
    window.beginFrame();
    EXPECT_EQ(takeLog(), "0");
    window.beginFrame();
    EXPECT_EQ(takeLog(), "0 2");
}

using Locking = WindowFixture;

TEST_F(Locking, AModalLoopLetsAnotherThreadInAndRestoresTheDepth) {
    std::atomic<int> frames = 0;
    const auto drawFrame = [&] {
        const RootLock access(root);
        ++frames;
    };
    std::thread renderer;
    {
        const RootLock outer(root);
        {
            const RootLock inner(root);
            // Would hang at the join if the message box kept the lock, which is held twice at this
            // point.
            window.user.duringModalLoop = [&] { std::thread(drawFrame).join(); };
            window.showMessageBox("Sure?", MessageKind::confirmation);
        }
        // The inner lock is gone but the outer one remains, so this thread has to wait. Had the
        // modal loop restored a depth of one instead of two, it would get in now.
        renderer = std::thread(drawFrame);
        // Gives the thread time to get in if it wrongly can. A slow start cannot make the test
        // fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(frames, 1);
    }
    // Must come after the block: joining while the outer lock is held would never return.
    renderer.join();
    EXPECT_EQ(frames, 2);
}

TEST_F(Locking, ShutdownLetsGoOfTheLockForGood) {
    const RootLock outer(root);
    const RootLock inner(root);
    // Releases both levels at once, or the thread below could not finish. The two locks are
    // destroyed after the root and must then leave it alone.
    root.shutdown();
    std::thread([&] { const RootLock access(root); }).join();
    owner.reset();
    EXPECT_FALSE(inner.rootAlive());
}

class Animations : public WindowFixture {
protected:
    // Ticks by hand, so the animator need not be running and each test picks its own frame times.
    void tickAfter(std::uint32_t milliseconds) {
        standIn::advanceClock(milliseconds);
        animator.tick();
    }

    Animator animator{window};
    Control& control = place(root, {0, 0, 10, 10});
};

TEST_F(Animations, FollowTheirMotionAndFinishOnce) {
    for (const auto& [motion, quarter] : {std::pair{AnimationMotion::linear, 250},
                                          {AnimationMotion::smooth, 156},
                                          {AnimationMotion::easeIn, 67},
                                          {AnimationMotion::easeOut, 490}}) {
        // The animation writes to this local variable, so it has to finish within the iteration.
        int number = 0;
        auto& animation = animator.start<ValueAnimation<int>>(nullptr, number, 1000);
        animation.motion = motion;
        logAs("finished", animation.finished);
        // A quarter of the 200 ms. Smooth follows 3t² - 2t³: 0.1875 - 0.03125 = 0.156, or 156 of
        // 1000.
        tickAfter(50);
        EXPECT_EQ(number, quarter);
        tickAfter(200);
        // The previous tick has already passed the end; this one must not report it again.
        tickAfter(200);
        EXPECT_EQ(number, 1000);
        EXPECT_EQ(takeLog(), "finished");
    }
}

TEST_F(Animations, AFadeReplacesOrStopsTheOneBefore) {
    logAs("finished", animator.start<FadeAnimation>(control, 0).finished);
    tickAfter(100);
    EXPECT_EQ(control.opacity, 127);
    // Starts from the current 127 and replaces the first fade. Half of the 100 steps up to 227 are
    // done after 50 ms, which gives 177.
    fadeControl(&animator, control, 227, 100);
    tickAfter(50);
    // The control already has this opacity, so there is nothing to animate, but the running fade
    // must still stop or it would go on to 227. Fades that were cut short do not report
    // "finished".
    fadeControl(&animator, control, 177);
    tickAfter(500);
    EXPECT_EQ(control.opacity, 177);
    EXPECT_EQ(takeLog(), "");
}

TEST_F(Animations, TargetsMayDieInTheMiddleOfATick) {
    struct Meter : AnimatedControl, AnimatedObject {
        using AnimatedControl::AnimatedControl;
        void animate() override { ADD_FAILURE() << "ticked at " << width(); }
    };
    auto& meter = root.add<Meter>();
    meter.animator = &animator;
    animator.addObject(meter, &meter);
    fadeControl(&animator, control, 0);
    // Deletes both targets after the tick has begun and before they are animated, so the animator
    // must not rely on a list made earlier.
    on(animator.frame, [&] { root.deleteChildren(); });
    tickAfter(10);
}

TEST_F(Animations, TheAnimatorKeepsItsRateAndMayOutliveTheWindow) {
    logAs("frame", animator.frame);
    animator.framesPerSecond = 15;
    animator.running = true;
    // 1000 / 15 is cut to 66 ms per frame.
    window.advance(3 * 66);
    EXPECT_EQ(takeLog(), "frame frame frame");
    fadeControl(&animator, control, 0);
    // The fade is unfinished and the animator is running. Switching it off afterwards must not
    // reach for the closed window.
    closeWindow();
    animator.running = false;
}

using Menus = WindowFixture;

TEST_F(Menus, AChangeReachesEveryMenuAboveItOnce) {
    Menu menu;
    MenuItem& branch = menu.addItem("Branch");
    MenuItem& leaf = branch.addItem("Leaf");
    logAs("menu", menu.changed);
    logAs("branch", branch.changed);
    logAs("leaf", leaf.changed);
    // The change climbs from the item to its parents, innermost first.
    leaf.title = "Renamed";
    EXPECT_EQ(takeLog(), "leaf branch menu");
}

TEST_F(Menus, AnItemIsSelectedOnlyIfItOutlivesTheLoop) {
    const auto menu = window.createPopupMenu();
    // The menu is built while it opens, so the items chosen below do not exist before show().
    on(menu->opening, [&] {
        menu->clear();
        menu->addSeparator();
        logAs("large", menu->addItem("Size").addItem("Large").selected);
    });
    window.user.menuChoice = {"Size", "Large"};
    menu->show({});
    EXPECT_EQ(takeLog(), "large");

    window.user.menuChoice = {"Size", "Large"};
    // The chosen item is deleted while the menu is up. Its event must not fire once the loop
    // returns.
    window.user.duringModalLoop = [&] { menu->clear(); };
    menu->show({});
    EXPECT_EQ(takeLog(), "");
}

} // namespace
} // namespace gui
