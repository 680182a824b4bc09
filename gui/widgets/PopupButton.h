#pragma once

#include "gui/widgets/Button.h"

#include <memory>
#include <optional>
#include <vector>

namespace gui {

class Timer;

/// Fades a panel of further controls in and out. A drag or wheel turn on one of its hot areas works a control of that
/// panel as if it had been on that control's centre.
class PopupButton : public Button {
public:
    /// With `hover` the panel opens while the pointer rests on the button or on the panel, and a click latches it.
    enum class PopupBehavior { click, hover };

    struct HotArea {
        SafePointer<ValueControl> target;
        /// Empty for the whole button.
        Rect area;
    };

    PopupButton(UserInterface& userInterface, Style& sharedStyle);
    ~PopupButton() override;

    /// Points above this pass through the button.
    Property<int> inactiveTop{0};
    Property<PopupBehavior> popupBehavior{PopupBehavior::click, this};

    /// Makes the panel transparent. It stays where it is in the tree.
    void setPopup(Control* panel);
    Control* popup() const { return popup_.get(); }
    void showPopup();
    void hidePopup();

    /// Adds empty hot areas up to `index` if need be.
    void setHotArea(int index, ValueControl* target, const Rect& area = {});
    std::optional<int> hotAreaAt(Point point) const;

    /// The target of the hot area that was last pressed or scrolled on, or else of the first. May be null.
    ValueControl* currentTarget() const;

    /// Holds nest. The first remembers `down`, and releasing the last restores it.
    void hold();
    void releaseHold();

    int alphaAt(Point point) const override;
    void mouseDown(MouseButton button, Point point, Modifiers modifiers) override;
    void mouseMove(Point point, Modifiers modifiers) override;
    void mouseUp(MouseButton button, Point point, Modifiers modifiers) override;
    void mouseEnter() override;
    void mouseExit() override;
    bool mouseWheel(WheelPhase phase, Point point, Modifiers modifiers, Point steps, Point deltas) override;

    /// `activate` flips `down`; the other two save and restore it.
    void performAction(Action action) override;

protected:
    void constrainValue(AbstractProperty& property) override;

private:
    enum class PressState { none, plain, doubleClicked, onHotArea, passingOn };

    bool followsHover() const;
    void popupEntered();
    void popupExited();
    void startDelay(bool opening);
    void delayElapsed();
    void startPassingOn(Point point, Modifiers modifiers);
    void finishPassingOn(Point point, Modifiers modifiers);
    Point pointOnTarget(Point point) const;

    SafePointer<Control> popup_;
    std::vector<HotArea> hotAreas{1};
    std::optional<int> currentHotArea;
    /// Who gets the drag, and who the wheel gesture, that is under way.
    SafePointer<ValueControl> dragTarget;
    SafePointer<ValueControl> wheelTarget;
    PressState pressState = PressState::none;
    Point grabPoint;

    std::unique_ptr<Timer> delayTimer;
    bool delayOpens = false;
    int holdCount = 0;
    bool savedDown = false;
};

} // namespace gui
