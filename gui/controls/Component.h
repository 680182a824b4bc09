#pragma once

#include "core/object/Property.h"
#include "gui/controls/SafePointer.h"

#include <vector>

namespace gui {

class UserInterface;

/// Anything that belongs to one window: a control, a style, a timer, a text editor.
///
/// Either the window owns it (`UserInterface::create`, `Control::add`), or its maker does, as a member or in a
/// `std::unique_ptr`, and destroys it before the window.
class Component : public PropertyOwner {
public:
    explicit Component(UserInterface& userInterface);
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    UserInterface& ui() const { return ui_; }
    Lifetime::Token token() const { return lifetime.token(); }

    /// Whichever of the two is destroyed first, the other gets `componentDeleted`.
    void addDependant(Component& other);

    /// Delivers a code given to `UserInterface::postToUIThread`.
    virtual void handlePostedEvent(int /*code*/) {}

    /// The dependant is half destroyed: only its address is of use.
    virtual void componentDeleted(Component& /*dependant*/) {}

protected:
    /// Ends the token and tells the dependants. For destructors that have more to do afterwards.
    void retire();

private:
    UserInterface& ui_;
    Lifetime lifetime;
    std::vector<Component*> dependants;
};

} // namespace gui
