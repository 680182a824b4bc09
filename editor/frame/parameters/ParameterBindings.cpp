/*
 * Ties each parameter to at most one control and carries changes both ways. A control's change
 * passes through valueControlChanged to beginGesture, moveGesture or endGesture, which walk the
 * parameter's chain and send each member to the host through report. In the other direction,
 * refreshControl copies the model's value to the control. The link records keep the start values
 * that one gesture's steps share. Once report or release returns false the editor is gone, and
 * callers must return without touching a member.
 */
#include "editor/frame/parameters/ParameterBindings.h"

#include "core/math/Rounding.h"
#include "editor/frame/InterfaceListener.h"
#include "editor/frame/midi/MidiLearnSession.h"
#include "editor/frame/parameters/ParameterValueDisplay.h"
#include "editor/frame/parameters/ValueControls.h"
#include "framework/model/PresetInfo.h"
#include "framework/model/UndoHistory.h"
#include "gui/controls/RootControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int unbound = gui::ValueControl::unbound;
// The two constants are used interchangeably, for instance when an unbound control's index goes to
// the host as "no parameter".
static_assert(unbound == GenericPluginInterface::noParameter);

} // namespace

ParameterBindings::ParameterBindings(GenericPluginInterface& frame)
    : frame(frame), controls(static_cast<std::size_t>(frame.plugin().getNumParameters())),
      chains(frame.plugin().getNumParameters()) {}

ParameterBindings::~ParameterBindings() {
    // A control may outlive this object and must not call it then.
    for (const auto& control : controls)
        if (control)
            control->listener = nullptr;
}

AbstractPluginParameter& ParameterBindings::parameterAt(int index) const {
    return frame.plugin().getParameter(index);
}

// Binding

void ParameterBindings::bindControl(AbstractPluginParameter& parameter, gui::ValueControl* control) {
    const int index = parameter.getIndex();
    gui::ValueControl* previous = boundControl(index);
    // Binding the same pair again only undoes links. The null argument matches no bound control,
    // so unlinkParameter leaves the binding in place.
    if (control && control == previous) {
        frame.unlinkParameter(parameter, nullptr);
        return;
    }

    // Both old ties go first. If K1 has parameter 3 and K2 has 5, binding K1 to 5 frees both
    // controls and leaves 3 without one. A null `control` just frees the parameter.
    for (gui::ValueControl* taken : {control, previous})
        if (taken && taken->parameterIndex != unbound && !release(*taken))
            return;

    if (control) {
        configureControlForParameter(*control, parameter);
        control->parameterIndex = index;
        control->listener = this;
        offerHostContextMenu(*control);
        setBoundControl(index, control);
        refreshControl(index);
    }
    frame.midiLearn().requestRefresh();
}

bool ParameterBindings::release(gui::ValueControl& control) {
    const gui::SafePointer editor(&frame);
    const int index = control.parameterIndex;

    // A change of the channel count can take the control from under a drag, and the host still needs its end.
    if (control.isChanging())
        control.changeValue(gui::ChangePhase::end);
    if (!editor)
        return false;

    frame.unlinkParameter(parameterAt(index), &control);
    // Still needed after unlinkParameter, which stops early for a parameter that is not the head
    // of its chain. A second call finds no control and does no harm.
    forgetControl(index);
    return true;
}

void ParameterBindings::forgetControl(int index) {
    if (gui::ValueControl* control = boundControl(index)) {
        control->parameterIndex = unbound;
        control->listener = nullptr;
    }
    setBoundControl(index, nullptr);
}

void ParameterBindings::linkParameter(const AbstractPluginParameter& parameter, const gui::ValueControl& control,
                                      LinkKind kind) {
    if (control.parameterIndex == unbound)
        return;
    // The newest link comes directly after the control's parameter: with the control on 4, linking
    // 6 and then 7 gives 4, 7, 6.
    chains.insertAfter(control.parameterIndex, parameter.getIndex(), kind);
    updateLinkedDifference(control.parameterIndex);
}

void ParameterBindings::unlinkParameter(const AbstractPluginParameter& parameter, const gui::ValueControl* control) {
    const int index = parameter.getIndex();
    // Looked up before unlinking, because a member that has left is its own head, while the old
    // head's control needs its `mixed` mark worked out again.
    const int head = chains.headOf(index);
    chains.unlink(index);
    updateLinkedDifference(head);
    if (index != head)
        return;
    if (boundControl(index) == control)
        forgetControl(index);
    frame.midiLearn().requestRefresh();
}

void ParameterBindings::configureControlForParameter(gui::ValueControl& control,
                                                     const AbstractPluginParameter& parameter) {
    // An indexed parameter uses its own values as positions: a range of -2 to 5 gives 8 of them,
    // and a default of 1 stays 1. Other kinds are spread over `continuousSteps` by their
    // normalized value.
    if (parameter.getKind() == AbstractPluginParameter::Kind::indexed) {
        control.minimum = truncateToInt(parameter.getMin());
        control.maximum = truncateToInt(parameter.getMax());
        control.defaultValue = truncateToInt(parameter.getDefault());
    } else {
        control.minimum = 0;
        control.maximum = continuousSteps;
        control.defaultValue = control.valueForNormalized(parameter.normalize(parameter.getDefault()));
    }
    if (!parameter.getHelpText().empty())
        control.helpText = parameter.getHelpText();
}

// From the model to the controls

bool ParameterBindings::refreshControl(int index) {
    gui::ValueControl* control = boundControl(index);
    if (!control)
        return false;
    const AbstractPluginParameter& parameter = parameterAt(index);
    control->setNormalizedValue(parameter.normalize(parameter.getValue()));
    updateLinkedDifference(index);
    return true;
}

void ParameterBindings::updateLinkedDifference(int index) {
    const int head = chains.headOf(index);
    gui::ValueControl* control = boundControl(head);
    if (!control)
        return;

    const float headValue = parameterAt(head).getValue();
    // A head of 0.5 with members 0.5 and 0.7 is mixed. For a chain of one the walk is empty, which
    // clears the mark.
    control->mixed = std::ranges::any_of(chains.walkFrom(chains[head].next), [&](int member) {
        return std::abs(parameterAt(member).getValue() - headValue) > std::numeric_limits<float>::epsilon();
    });
}

// What the host asks, and its menu

int ParameterBindings::findParameterAt(gui::Point point) const {
    const gui::Control* deepest = &frame.rootControl();
    while (const gui::Control* child = deepest->childAt(point)) {
        // Each level has its own origin: for a child at (100, 50), the point (120, 80) becomes
        // (20, 30).
        point -= child->position();
        deepest = child;
    }
    const auto* control = dynamic_cast<const gui::ValueControl*>(deepest);
    return control ? control->parameterIndex.get() : unbound;
}

void ParameterBindings::offerHostContextMenu(gui::ValueControl& control) {
    control.rightClickedEvent.setPrimaryHandler(this, &ParameterBindings::showHostContextMenuFor);
}

void ParameterBindings::showHostContextMenuFor(void* sender) {
    auto& control = valueControlFrom(sender);
    // The menu is for the gesture's target, which need not be the control that was clicked, but
    // its point comes from the clicked one.
    const gui::ValueControl* target = gestureTarget(control);
    if (auto* host = frame.interfaceListener())
        host->showHostContextMenu(target ? target->parameterIndex.get() : unbound,
                                  control.positionInRoot() + control.lastPoint());
}

// From the controls to the host

void ParameterBindings::valueControlChanged(gui::ValueControl& control, gui::ChangePhase phase, int steps) {
    if (control.parameterIndex != unbound)
        controlValueChanged(control, parameterAt(control.parameterIndex), phase, steps);
}

void ParameterBindings::controlValueChanged(const gui::ValueControl& control, const AbstractPluginParameter& parameter,
                                            gui::ChangePhase phase, int steps) {
    switch (phase) {
    case gui::ChangePhase::begin:
        beginGesture(parameter.getIndex());
        break;
    case gui::ChangePhase::move:
        moveGesture(control, parameter.getIndex(), steps);
        break;
    case gui::ChangePhase::end:
        endGesture(parameter.getIndex());
        break;
    }
}

void ParameterBindings::beginGesture(int head) {
    for (const int index : chains.walkFrom(head)) {
        // Captured afresh for each gesture and before the member is reported, so steps count from
        // where this gesture began.
        if (followsHead(index, head))
            captureStartValue(index, head);
        if (!report(gui::ChangePhase::begin, index))
            return;
    }
}

void ParameterBindings::moveGesture(const gui::ValueControl& control, int head, int steps) {
    const float value = parameterAt(head).denormalize(control.normalizedValue());
    frame.plugin().getPresetInfo().setModified(true);
    // The learn parameter is set only if the editor survived the host calls, since the session
    // belongs to the frame.
    if (moveChain(head, value, steps))
        frame.midiLearn().setLearnParameter(head);
}

void ParameterBindings::endGesture(int head) {
    for (const int index : chains.walkFrom(head)) {
        if (followsHead(index, head) && !chains[index].touched)
            captureStartValue(index, head);
        if (!report(gui::ChangePhase::end, index))
            return;
    }

    GenericPlugin& plugin = frame.plugin();
    // A gesture that ends on the values of the current undo state records nothing, so a mere click
    // adds no undo step.
    if (!plugin.getParameters().valuesEqual(plugin.getUndoHistory().getCurrent().values))
        frame.recordUndoPoint();
    plugin.saveInterfaceDefault(parameterAt(head));
}

bool ParameterBindings::moveChain(int head, float headValue, int steps) {
    // `value` runs along the chain. If the head goes to 0.6 and a step-locked member to 0.4, a
    // same-value member after it gets 0.4 as well. With `steps` at 0, a jump, it stays 0.6 for
    // all.
    float value = headValue;
    for (const int index : chains.walkFrom(head)) {
        if (followsHead(index, head)) {
            if (!chains[index].touched)
                captureStartValue(index, head);
            if (steps != 0)
                value = stepMember(index, head, headValue, steps);
        }
        if (!report(gui::ChangePhase::move, index, value))
            return false;
    }
    return true;
}

bool ParameterBindings::followsHead(int member, int head) const {
    return member != head && chains[member].kind != LinkKind::sameValue && boundControl(head);
}

void ParameterBindings::captureStartValue(int member, int head) {
    const AbstractPluginParameter& parameter = parameterAt(member);
    auto& record = chains[member];
    if (record.kind == LinkKind::relative) {
        record.startValue = parameter.getValue();
        chains[head].startValue = parameterAt(head).getValue();
    } else {
        // The member's value is turned into a position on the head's control, because that is the
        // scale on which `steps` are counted.
        const int position = boundControl(head)->valueForNormalized(parameter.normalize(parameter.getValue()));
        record.startValue = static_cast<float>(position);
    }
    record.touched = true;
}

float ParameterBindings::stepMember(int member, int head, float headValue, int steps) {
    const AbstractPluginParameter& parameter = parameterAt(member);
    auto& record = chains[member];
    // Worked out from both start values and not from the previous move, so rounding does not build
    // up during a drag.
    if (record.kind == LinkKind::relative)
        return parameter.clampToRange(
            parameter.applyRelativeChange(record.startValue, chains[head].startValue, headValue));

    // The position runs on past the ends, so that the member keeps its distance when the drag turns back.
    record.startValue += static_cast<float>(steps);
    // Only the result is clamped, not the record. On a control from 0 to 10, a member at 9 goes to
    // 12 after 3 steps and is sent as 10; 3 steps back bring it to 9.
    const float normalized = boundControl(head)->normalizedForValue(truncateToInt(record.startValue));
    return parameter.denormalize(std::clamp(normalized, 0.0f, 1.0f));
}

int ParameterBindings::limitLinkedChange(gui::ValueControl& control, int steps) {
    if (control.parameterIndex == unbound)
        return 0;

    const auto inRange = [&](int position) {
        return std::clamp(position, control.minimum.get(), control.maximum.get());
    };
    // Finds how far the step-locked member with the most room can go, as a distance without sign.
    // With a range of 0 to 100, members at 95 and 40 and 10 steps, they can move 5 and 10, so the
    // result is 10. Without such members it is 0.
    int farthest = 0;
    for (const int member : chains.walkFrom(chains[control.parameterIndex].next)) {
        if (chains[member].kind != LinkKind::stepLocked)
            continue;
        const int position = inRange(truncateToInt(chains[member].startValue));
        farthest = std::max(farthest, std::abs(inRange(position + steps) - position));
    }
    return farthest;
}

bool ParameterBindings::report(gui::ChangePhase phase, int index, float value) {
    // The host may close the editor during the call, which destroys `frame`. The safe pointer is a
    // local, so it can still be tested afterwards.
    const gui::SafePointer editor(&frame);
    if (auto* host = frame.interfaceListener()) {
        if (phase == gui::ChangePhase::begin)
            host->beginEdit(index);
        else if (phase == gui::ChangePhase::move)
            host->performEdit(index, value);
        else
            host->endEdit(index);
    }
    if (!editor)
        return false;
    frame.valueDisplay().gestureStep(phase, index, value);
    return true;
}
