#pragma once

#include "gui/widgets/ValueControl.h"
#include "tests/support/gui/StandInWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <list>
#include <ostream>
#include <string>

namespace gui {

inline std::ostream& operator<<(std::ostream& stream, const Point& point) {
    return stream << point.x << ',' << point.y;
}

inline std::ostream& operator<<(std::ostream& stream, const Rect& rect) {
    return stream << rect.topLeft() << " to " << Point{rect.right, rect.bottom};
}

inline std::ostream& operator<<(std::ostream& stream, const Color& color) {
    // The plus signs promote the channels to int, so that they print as numbers and not as
    // characters.
    return stream << +color.red << ',' << +color.green << ',' << +color.blue << ',' << +color.alpha;
}

inline constexpr Color black{0, 0, 0, 255};
inline constexpr Color red{255, 0, 0, 255};
inline constexpr Color green{0, 255, 0, 255};
inline constexpr Color blue{0, 0, 255, 255};
inline constexpr Color windowGrey{192, 192, 192, 255};

/// A 300 by 200 window, and a log of what happens in it.
class WindowFixture : public testing::Test, public ValueControlListener {
protected:
    /// Calls a function whenever the event fires.
    void on(NotifyEvent& event, std::function<void()> action) {
        // The event keeps a pointer to the stored action. A list never moves its elements, so
        // earlier pointers stay valid as more are added.
        event.addHandler(&actions.emplace_back(Action{std::move(action)}), &Action::run);
    }

    void logAs(const std::string& word, NotifyEvent& event) {
        on(event, [this, word] { note(word); });
    }

    void note(const std::string& word) { log += (log.empty() ? "" : " ") + word; }
    std::string takeLog() { return std::exchange(log, {}); }

    /// Logs the control's gestures as "a( a=12 a)".
    void listenTo(ValueControl& control, char name = 'a') {
        control.listener = this;
        // The index merely carries the letter, which valueControlChanged() turns back into text.
        control.parameterIndex = name;
    }

    template <typename T = Control, typename... Arguments>
    T& place(Control& parent, const Rect& frame, Arguments&&... arguments) {
        T& control = parent.add<T>(std::forward<Arguments>(arguments)...);
        // Set after the control has been added; the frame is relative to the parent.
        control.frame = frame;
        return control;
    }

    /// As a host does it.
    void closeWindow() {
        // Shutdown comes first, while the controls still exist, so that open gestures can be ended
        // and logged. Afterwards window, root and references to controls are dangling.
        root.shutdown();
        owner.reset();
    }

    int limitLinkedChange(ValueControl& /*control*/, int /*steps*/) override { return linkedReach; }

    void valueControlChanged(ValueControl& control, ChangePhase phase, int /*steps*/) override {
        const std::string name(1, static_cast<char>(control.parameterIndex));
        if (phase == ChangePhase::move)
            note(name + "=" + std::to_string(control.value));
        else
            note(name + (phase == ChangePhase::begin ? "(" : ")"));
    }

private:
    struct Action {
        std::function<void()> function;

        void run() { function(); }
    };

    // Declared before owner, like the log, and therefore destroyed after it: events fired while
    // the window is torn down still find both.
    std::list<Action> actions;
    std::string log;

protected:
    // How far linked controls could still follow; at 0 a control is held to its own range.
    int linkedReach = 0;
    // These three must stay in this order, as each is initialized from the one before.
    std::unique_ptr<standIn::Window> owner = std::make_unique<standIn::Window>(300.0f, 200.0f);
    standIn::Window& window = *owner;
    RootControl& root = window.rootControl();
};

} // namespace gui
