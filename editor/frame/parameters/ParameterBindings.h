#pragma once

#include "editor/frame/parameters/LinkChains.h"
#include "gui/widgets/ValueControl.h"

#include <vector>

class AbstractPluginParameter;
class GenericPluginInterface;

/// Knows which control stands for which parameter. It shows the model's values on the controls, and carries their
/// gestures to the host, which is the one to set the model.
class ParameterBindings final : public gui::ValueControlListener {
public:
    /// The positions of a continuous parameter's control, less one.
    static constexpr int continuousSteps = 36000;

    explicit ParameterBindings(GenericPluginInterface& frame);
    ~ParameterBindings();
    ParameterBindings(const ParameterBindings&) = delete;
    ParameterBindings& operator=(const ParameterBindings&) = delete;

    /// Null when there is none.
    gui::ValueControl* boundControl(int index) const { return controls[static_cast<std::size_t>(index)].get(); }

    /// A parameter has one control at most, and a control one parameter. Binding a pair again only unlinks its chain.
    void bindControl(AbstractPluginParameter& parameter, gui::ValueControl* control);
    /// Has the parameter follow the one that `control` is bound to.
    void linkParameter(const AbstractPluginParameter& parameter, const gui::ValueControl& control, LinkKind kind);
    /// Takes a member out of its chain. A head loses all its members, and `control` too if that is its own.
    void unlinkParameter(const AbstractPluginParameter& parameter, const gui::ValueControl* control);

    /// Gives the control the parameter's range, default and help text.
    static void configureControlForParameter(gui::ValueControl& control, const AbstractPluginParameter& parameter);

    /// Shows the model's value. False when the parameter has no control.
    bool refreshControl(int index);
    /// Marks the control at the head of the parameter's chain as mixed while the chain's values differ.
    void updateLinkedDifference(int index);

    int findParameterAt(gui::Point point) const;

    /// Makes a right click on the control open the host's menu for its parameter.
    void offerHostContextMenu(gui::ValueControl& control);

    /// One phase of a gesture, for the parameter and its chain. `steps` is 0 for a jump.
    void controlValueChanged(const gui::ValueControl& control, const AbstractPluginParameter& parameter,
                             gui::ChangePhase phase, int steps);
    /// Sends a value for the parameter and its chain, outside any gesture. False if the editor closed meanwhile.
    bool sendValue(int index, float value) { return moveChain(index, value, 0); }

    int limitLinkedChange(gui::ValueControl& control, int steps) override;
    void valueControlChanged(gui::ValueControl& control, gui::ChangePhase phase, int steps) override;

private:
    AbstractPluginParameter& parameterAt(int index) const;
    void setBoundControl(int index, gui::ValueControl* control) { controls[static_cast<std::size_t>(index)] = control; }
    /// False if the editor closed meanwhile.
    [[nodiscard]] bool release(gui::ValueControl& control);
    void forgetControl(int index);
    void showHostContextMenuFor(void* sender);

    void beginGesture(int head);
    void moveGesture(const gui::ValueControl& control, int head, int steps);
    void endGesture(int head);
    bool moveChain(int head, float headValue, int steps);
    bool followsHead(int member, int head) const;
    void captureStartValue(int member, int head);
    float stepMember(int member, int head, float headValue, int steps);
    /// Tells the host and the value display. False if the editor closed meanwhile.
    [[nodiscard]] bool report(gui::ChangePhase phase, int index, float value = 0.0f);

    GenericPluginInterface& frame;
    /// By parameter index.
    std::vector<gui::SafePointer<gui::ValueControl>> controls;
    LinkChains chains;
};
