/*
 * Links components in both directions, so that the first to go tells the others and drops out of
 * their lists.
 */
#include "gui/controls/Component.h"

#include "gui/platform/UserInterface.h"

#include <algorithm>

namespace gui {

Component::Component(UserInterface& userInterface) : ui_(userInterface) {}

Component::~Component() {
    retire();
    ui_.unregisterComponent(*this);
}

void Component::addDependant(Component& other) {
    if (&other == this || std::ranges::find(dependants, &other) != dependants.end())
        return;
    dependants.push_back(&other);
    other.dependants.push_back(this);
}

void Component::retire() {
    lifetime.end();
    // Both links are cut before the call, so the handler may change this list and the dependant
    // will not notify this component later.
    while (!dependants.empty()) {
        Component* dependant = dependants.back();
        dependants.pop_back();
        std::erase(dependant->dependants, this);
        dependant->componentDeleted(*this);
    }
}

} // namespace gui
