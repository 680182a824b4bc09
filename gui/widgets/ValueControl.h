#pragma once

#include "gui/controls/AnimatedControl.h"

#include <functional>
#include <memory>
#include <vector>

namespace gui {

class ValueControl;

enum class ChangePhase { begin, move, end };

class ValueControlListener {
public:
    /// By how many of these steps something linked to the control outside the toolkit could still move.
    virtual int limitLinkedChange(ValueControl& control, int steps) = 0;

    /// `steps` is 0 unless this is a relative move. Every begin is followed by one end.
    virtual void valueControlChanged(ValueControl& control, ChangePhase phase, int steps) = 0;

protected:
    ~ValueControlListener() = default;
};

/// Flags of `ValueControl::changeValueLinked`.
namespace change {
inline constexpr unsigned none = 0;
/// Step from the value rather than from where the drag has got to.
inline constexpr unsigned fromValue = 1;
/// Change nothing; only find out how far the control could move.
inline constexpr unsigned measureOnly = 2;
/// Let the drag run on past the ends of the range.
inline constexpr unsigned unlimited = 8;
} // namespace change

/// A control that edits a whole number in gestures: a begin, any number of moves, an end. Assigning `value` tells no
/// listener, and is undone while a gesture is open.
///
/// A left press is a gesture until its release. A right press only touches the value: a begin and an end at once.
class ValueControl : public AnimatedControl {
public:
    /// Controls that move together while the group modifier is held.
    struct ValueGroup {
        /// The others move against the one that is dragged.
        bool opposite = false;
        std::vector<ValueControl*> members;
    };

    /// From 0..1 to 0..1.
    using Mapping = std::function<float(float)>;

    static constexpr int unbound = -1;

    using AnimatedControl::AnimatedControl;
    ~ValueControl() override;

    Property<int> defaultValue{0};
    /// The control stands for several values that differ.
    Property<bool> mixed{false, this};
    Property<int> maximum{4096, this};
    Property<int> minimum{0, this};
    Property<int> value{0, this};
    /// Kept for the editor; the toolkit does not read it.
    Property<int> parameterIndex{unbound, this};

    // Each is fired with the `ValueControl*`, after the listener has been told.
    NotifyEvent valueChanged;
    NotifyEvent changeBegan;
    NotifyEvent changeEnded;

    ValueControlListener* listener = nullptr;

    /// An optional curve from the position in the range to the normalized value, and its inverse.
    Mapping toNormalized;
    Mapping fromNormalized;

    /// Within the range. NaN gives the minimum.
    int valueForNormalized(float normalized) const;
    float normalizedForValue(int someValue) const;
    float normalizedValue() const { return normalizedForValue(value); }

    /// Ignores NaN.
    void setNormalizedValue(float normalized);

    /// One phase of a gesture; `steps` count from the previous move. A second begin or end is ignored.
    virtual void changeValue(ChangePhase phase, int steps = 0);
    void changeValueLinked(ChangePhase phase, int steps = 0, unsigned flags = change::none);

    /// An absolute move, through `changeValue`.
    void jumpTo(int target);

    bool isChanging() const { return valueDragging; }

    /// Decides from the keys held whether the group takes part.
    virtual void setModifiers(Modifiers modifiers);
    bool groupModifier() const { return groupModifier_; }

    /// Puts `second` into the group of `first`, which is made if need be.
    static ValueGroup& linkControls(ValueControl& first, ValueControl& second);
    void unlinkControl();
    ValueGroup* valueGroup() const { return group.get(); }

    void mouseDown(MouseButton button, Point point, Modifiers modifiers) override;
    void mouseUp(MouseButton button, Point point, Modifiers modifiers) override;
    void propertyChanged(AbstractProperty& property) override;

protected:
    /// While one exists, changes of the control's properties do not reach `constrainValue`.
    class ConstraintGuard {
    public:
        explicit ConstraintGuard(ValueControl& guarded);
        ~ConstraintGuard();
        ConstraintGuard(const ConstraintGuard&) = delete;
        ConstraintGuard& operator=(const ConstraintGuard&) = delete;

    private:
        SafePointer<ValueControl> control;
        bool wasConstraining;
    };

    /// Called after any property changed, under a `ConstraintGuard`. Keeps the range in order and the value in it.
    virtual void constrainValue(AbstractProperty& property);

    /// One phase for this control alone. Returns by how much a move could change it.
    virtual int applyValueChange(ChangePhase phase, int steps, unsigned flags);

    /// `changeValue` for a phase of a wheel gesture. During a press, that gesture takes the steps.
    void changeValueByWheel(WheelPhase phase, int steps);

    /// From where the drag has got to.
    int stepsTo(int target) const;

    void setGroupModifier(bool held) { groupModifier_ = held; }

private:
    enum class Gesture { none, press, wheel };

    void beginGesture(Gesture kind);
    void endGesture(Gesture kind);
    int applyMove(int steps, unsigned flags);
    void report(ChangePhase phase, int steps, NotifyEvent& event);
    void moveLinked(int steps, unsigned flags);
    int applyToOthers(ChangePhase phase, int steps, unsigned flags);
    int stepsForMember(const ValueControl& member, int steps) const;

    Gesture gesture = Gesture::none;
    bool valueDragging = false;
    bool absoluteChange = false;
    bool constraining = false;
    /// The value that the gesture last set, and the one it has reached before clamping.
    int lastApplied = 0;
    int dragPosition = 0;
    /// The value when the group began to take part.
    int startValue = 0;

    std::shared_ptr<ValueGroup> group;
    bool groupModifier_ = false;
    bool groupActive = false;
};

} // namespace gui
