#pragma once

#include "core/object/NotifyEvent.h"
#include "core/object/UpdatedObject.h"
#include "gui/Color.h"
#include "gui/Geometry.h"
#include "gui/controls/Component.h"
#include "gui/input/Input.h"

#include <memory>
#include <string>
#include <vector>

namespace gui {

class Canvas;
class PopupMenu;

/// Bits of `Control::anchors`: the parent's edges that a control follows. With both edges of an axis it stretches,
/// with neither it stays centred.
namespace anchor {
inline constexpr int none = 0;
inline constexpr int left = 1;
inline constexpr int top = 2;
inline constexpr int right = 4;
inline constexpr int bottom = 8;
inline constexpr int all = left | top | right | bottom;
} // namespace anchor

/// Bits of `Control::touchFlags`.
namespace touch {
/// Wins over an overlapping sibling.
inline constexpr int preferredTarget = 1;
/// A drag goes to the nearest ancestor without this bit.
inline constexpr int passesDrags = 2;
} // namespace touch

/// A node of a window's tree: a rectangle that paints itself and takes pointer input.
///
///     auto& panel = ui.rootControl().add<Control>();
///     panel.setBounds(0, 40, 620, 300);
///     auto& knob = panel.add<Knob>(knobStyle);
///
/// Coordinates are logical, and a control's own unless said otherwise. The tree is touched only under the root lock.
/// Any handler may destroy any control, or the whole window.
class Control : public Component, public UpdatedObject {
public:
    /// What happened to a child.
    enum class Change { attached, detached, visibility, frame, opacity, opaqueArea };

    enum class Action { activate, saveState, restoreState };

    /// The look in which an overlay draws a control again.
    enum class DrawVariant { current, normal, highlighted };

    explicit Control(UserInterface& userInterface);

    /// Detaches the control and leaves its children without a parent.
    ~Control() override;

    Property<int> anchors{anchor::left | anchor::top};
    /// A left drag moves the control inside its parent.
    Property<bool> movable{false};
    /// In the parent's coordinates.
    Property<Rect> frame{{}, this};
    /// Pointer input passes through a disabled control.
    Property<bool> enabled{true, this};
    /// Without it, the second press of a double click is a click like any other.
    Property<bool> doubleClickEnabled{true};
    /// Shown as a hint when the pointer rests on the control.
    Property<std::string> helpText{{}, this};
    /// A promise that `paint` hides everything beneath the control.
    Property<bool> opaque{false, this};
    /// 0..255, of the control and its children.
    Property<int> opacity{fullOpacity, this};
    /// A point hits the control where its alpha, scaled by the opacity, is above this. 255 lets everything through.
    Property<int> hitThreshold{240};
    /// Assigning it attaches and detaches the control; ownership stays as it is.
    Property<Control*> parent{nullptr, this};
    Property<int> touchFlags{0};
    Property<bool> visible{true, this};

    // Each is fired with the `Control*`.
    NotifyEvent clickedEvent;
    NotifyEvent doubleClickedEvent;
    NotifyEvent pressed;
    NotifyEvent entered;
    NotifyEvent exited;
    NotifyEvent released;
    NotifyEvent resizedEvent;
    NotifyEvent rightClickedEvent;

    // The tree.

    /// Makes a `T(ui, arguments...)` that the window owns, as the topmost child.
    template <typename T, typename... Arguments>
    T& add(Arguments&&... arguments) {
        auto child = std::make_unique<T>(ui(), std::forward<Arguments>(arguments)...);
        T& added = *child;
        adoptChild(std::move(child));
        return added;
    }

    /// The first is painted first and hit last.
    const std::vector<Control*>& children() const { return children_; }
    void bringToFront(Control& child);

    /// Destroys the descendants that the window owns, and detaches the others.
    void deleteChildren();

    // Geometry.

    void setBounds(float x, float y, float newWidth, float newHeight);
    void setPosition(Point topLeft);
    void setX(float x);
    void setY(float y);
    void setSize(float newWidth, float newHeight);

    /// Becomes the root's topmost child, as large as the window now and after every resize.
    void coverWindow();

    /// The frame's top left.
    Point position() const { return appliedFrame.topLeft(); }
    float width() const { return appliedFrame.width(); }
    float height() const { return appliedFrame.height(); }
    Rect localBounds() const { return {0.0f, 0.0f, width(), height()}; }

    /// The part of the local bounds that looks like the control, without its shadow.
    virtual Rect bounds() const { return localBounds(); }

    /// Where the control's (0, 0) lies in root coordinates.
    Point positionInRoot() const;
    Rect boundsInRoot() const { return bounds().moved(positionInRoot()); }

    /// Whether any of it is left once its own and its ancestors' visibility, opacity and bounds have applied.
    bool isShowing() const;

    // Painting.

    /// Has the area repainted at the next frame.
    void invalidate(const Rect& area);
    void invalidate() { invalidate(localBounds()); }

    /// Paints the control and its children. The canvas is in the control's coordinates.
    void paintTree(Canvas& canvas);

    virtual void paint(Canvas& /*canvas*/) {}
    virtual void draw(Canvas& canvas, DrawVariant variant);

    /// 0..255, for the hit test.
    virtual int alphaAt(Point /*point*/) const { return fullOpacity; }

    virtual void backingScaleChanged();

    // Input.

    /// The hit test: visible, enabled, inside the local bounds and solid enough.
    bool containsPoint(Point point) const;

    /// The topmost child that the point hits, or null.
    Control* childAt(Point point) const;

    /// Null while the pointer is outside, else the child under it, else the control itself.
    Control* hover() const { return hover_; }

    /// The child on the way to the control that was last pressed, or null.
    Control* focusedChild() const { return focusedChild_; }

    /// Of the last press or release.
    Point lastPoint() const { return lastPoint_; }

    /// Takes all pointer input until the left button is released.
    void captureMouse();

    /// Shows the menu below the control and returns when it has closed, by when the control may be gone.
    void showPopupMenu(PopupMenu& menu);

    /// Hands a touch to the control under it.
    void dispatchGesture(const TouchEvent& event, Point point);

    virtual void mouseDown(MouseButton button, Point point, Modifiers modifiers);
    virtual void mouseMove(Point point, Modifiers modifiers);
    virtual void mouseUp(MouseButton button, Point point, Modifiers modifiers);
    virtual void mouseEnter();
    virtual void mouseExit();

    /// Ends a press without a click.
    virtual void cancelMouse();

    /// `steps` are fractions of a range, weighted by the speed of turning; `deltas` are distances to scroll. Returns
    /// whether the control took the event. The base offers a scroll to `wheelStep`, then to `wheelScroll`.
    virtual bool mouseWheel(WheelPhase phase, Point point, Modifiers modifiers, Point steps, Point deltas);

    virtual void clicked();
    virtual void doubleClicked();
    virtual void rightClicked();
    virtual void resized();
    virtual void performAction(Action /*action*/) {}

    void propertyChanged(AbstractProperty& property) override;

protected:
    virtual bool wheelStep(Point point, Modifiers modifiers, float amount, WheelAxis axis);
    virtual bool wheelScroll(Point point, Modifiers modifiers, float amount, WheelAxis axis);

    /// Turns a touch into mouse calls.
    virtual void gestureEvent(const TouchEvent& event, Point point);

    /// `child` is null after `deleteChildren`.
    virtual void childChanged(Control* child, Change change);

    /// Records the branch that was pressed, and so do the ancestors.
    virtual void focusChild(Control* child);

    /// Passes a dirty area on to the parent.
    virtual void invalidateRect(const Rect& area);

    /// Reports the area that became dirty since the last update.
    void update() override;

    /// The local bounds less `inset` on every side, or nothing at all.
    Rect insetBounds(float inset) const;

    /// Whether a press with these modifiers goes to `doubleClicked`.
    bool isDoubleClick(Modifiers modifiers) const;

private:
    friend class RootControl;

    enum class Capture { none, press, wheel };

    void adoptChild(std::unique_ptr<Control> child);
    void attachChild(Control& child);
    void detachChild(Control& child);
    void notifyChange(Change change);
    void childrenChanged(Control* child, Change change);
    void frameChanged();
    void parentChanged();
    void appearanceChanged();
    void layOutChildren(Point growth);
    void updateOpaqueArea();

    void dispatchMouseDown(MouseButton button, Point point, Modifiers modifiers);
    void dispatchMouseMove(Point point, Modifiers modifiers);
    void dispatchMouseUp(MouseButton button, Point point, Modifiers modifiers);
    bool dispatchMouseWheel(WheelPhase phase, Point point, Modifiers modifiers, Point steps, Point deltas);
    Control* uncapturedChildAt(Point point) const;
    Control* touchTargetAt(Point point) const;
    void passTouchToAncestor(const TouchEvent& event, Point point);
    void releaseCapture();
    void setHover(Control& control);
    void exitHoverChain();

    /// `frame` and `parent` as last reacted to.
    Rect appliedFrame;
    Control* currentParent = nullptr;
    std::vector<Control*> children_;
    bool deletingChildren = false;

    Rect pendingDirty;
    /// One rectangle that the children are known to hide, and one that the control with its children hides.
    Rect childrenOpaqueArea;
    Rect ownOpaqueArea;

    Control* hover_ = nullptr;
    Control* focusedChild_ = nullptr;
    Capture captureState = Capture::none;
    Point lastPoint_;
    /// Where a drag or touch began; in root coordinates for a wheel gesture.
    Point pressPoint;
    bool leftHeld = false;
    bool clickArmed = false;
    bool rightArmed = false;
    bool dragging = false;
};

} // namespace gui
