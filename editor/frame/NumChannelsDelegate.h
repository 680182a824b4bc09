#pragma once

#include "editor/frame/GenericPluginInterface.h"

namespace gui {
class PopupButton;
}

/// Keeps a part of the editor in step with the model's channel count.
///
///     addNumChannelsDelegate(std::make_unique<NumChannelsParameterControlDelegate>(1, monoKnob, level));
///     addNumChannelsDelegate(std::make_unique<NumChannelsParameterControlDelegate>(2, stereoKnob, level));
class GenericPluginInterface::NumChannelsDelegate {
public:
    virtual ~NumChannelsDelegate() = default;

    virtual void numChannelsChanged(int count) = 0;

protected:
    /// The editor that the delegate was added to.
    GenericPluginInterface& frame() const { return *frame_; }

private:
    friend class GenericPluginInterface;

    GenericPluginInterface* frame_ = nullptr;
};

/// Shows a control at one channel count only.
class NumChannelsControlDelegate : public GenericPluginInterface::NumChannelsDelegate {
public:
    NumChannelsControlDelegate(int numChannels, gui::Control& control) : numChannels(numChannels), shown(control) {}

    void numChannelsChanged(int count) override;

protected:
    /// The control has just been shown.
    virtual void activate() {}

private:
    int numChannels;
    gui::Control& shown;
};

/// Also binds it then, which takes the parameter from the control of the other count.
class NumChannelsParameterControlDelegate : public NumChannelsControlDelegate {
public:
    NumChannelsParameterControlDelegate(int count, gui::ValueControl& control, AbstractPluginParameter& parameter);

protected:
    void activate() override;
    gui::ValueControl& control() const { return bound; }

private:
    gui::ValueControl& bound;
    AbstractPluginParameter& parameter;
};

/// Also makes it the target of one of a pop-up button's hot areas.
class NumChannelsPopupControlDelegate final : public NumChannelsParameterControlDelegate {
public:
    /// An empty `area` is the whole button.
    NumChannelsPopupControlDelegate(int count, gui::ValueControl& target, AbstractPluginParameter& targetParameter,
                                    gui::PopupButton& button, int hotArea = 0, const gui::Rect& area = {});

private:
    void activate() override;

    gui::PopupButton& button;
    int hotArea;
    gui::Rect area;
};
