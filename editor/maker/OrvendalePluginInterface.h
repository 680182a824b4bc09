#pragma once

#include "editor/frame/GenericPluginInterface.h"
#include "editor/maker/GenericDialog.h"
#include "gui/widgets/Light.h"

/// The look that all of the maker's editors share: animator, common styles, help-hint window, value display, MIDI
/// learn overlay and About box.
///
/// A product's constructor builds its controls and then calls `finishConstruction`. Either throws `EResource` or
/// `gui::EBitmap` for an image that is missing or damaged.
class OrvendalePluginInterface : public GenericPluginInterface {
public:
    OrvendalePluginInterface(std::unique_ptr<gui::UserInterface> window, GenericPlugin& model,
                             InterfaceListener* listener);

    gui::Dialog* showAboutDialog() override;
    std::unique_ptr<AbstractMidiLearnController> createMidiLearnController() override;
    /// Null before `finishConstruction`.
    gui::ImageLabel* getHelpHintWindow() const override { return helpHintWindow; }
    /// Its right edge goes just left of the middle of the Help button.
    void positionHelpHint() override;

    gui::Button::Style& dialogButtonStyle() const { return *dialogButtonStyle_; }
    gui::Button::Style& removeButtonStyle() const { return *removeButtonStyle_; }
    gui::Light::Style& lightStyle() const { return *lightStyle_; }
    GenericDialog::Style& dialogStyle() const { return *dialogStyle_; }

protected:
    virtual void styleValueDisplay(ParameterValueDisplay& display);
    virtual void finishConstruction();

private:
    /// Empty when the module has no background.
    static std::string backgroundImageName();

    void createAnimator();
    void createStyles();

    // The window owns these.
    gui::Button::Style* dialogButtonStyle_ = nullptr;
    gui::Button::Style* removeButtonStyle_ = nullptr;
    gui::Light::Style* lightStyle_ = nullptr;
    GenericDialog::Style* dialogStyle_ = nullptr;
    gui::ImageLabel* helpHintWindow = nullptr;
};
