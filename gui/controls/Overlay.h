#pragma once

#include "gui/controls/AnimatedControl.h"

#include <optional>
#include <vector>

namespace gui {

/// Dims the window and draws chosen controls again on top. Let the window own it (`UserInterface::create` or `adopt`):
/// `close` then destroys it, with its children.
class Overlay : public AnimatedControl {
public:
    /// What counts as being on a registered control, within its `bounds`.
    enum class HitTest { normal, rectangle };

    explicit Overlay(UserInterface& userInterface);
    ~Overlay() override;

    Property<Color> colour{{0, 0, 0, 128}, this};

    /// Indices of the registered controls that are drawn, lowest first. Free to reorder and to thin out.
    std::vector<int> order;

    /// Registers a control under the next index.
    void addControl(Control& control, HitTest hitTest = HitTest::normal);
    int controlCount() const { return static_cast<int>(registered.size()); }

    /// Null if there is none, or if it has been destroyed.
    Control* registeredControl(int index) const;
    std::optional<int> indexOf(const Control& control) const;

    /// The topmost registered control at a point in root coordinates.
    std::optional<int> controlAt(Point point) const;

    /// Where, in root coordinates, a marker for the control goes: its centre, or below a smaller control that was
    /// registered next and lies inside it.
    Point controlAnchor(int index) const;

    /// Covers the window and fades in.
    void show();

    /// Fades out, and is destroyed at the window's next tick after that.
    void close();

    void paint(Canvas& canvas) override;
    void handlePostedEvent(int code) override;

protected:
    virtual DrawVariant drawVariantFor(int /*index*/) const { return DrawVariant::current; }

private:
    struct Registration {
        SafePointer<Control> control;
        HitTest hitTest;
    };

    void scheduleRemoval();

    std::vector<Registration> registered;
};

} // namespace gui
