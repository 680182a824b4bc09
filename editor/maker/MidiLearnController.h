#pragma once

#include "editor/frame/midi/AbstractMidiLearnController.h"
#include "gui/widgets/Button.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gui {
class ImageLabel;
}

class GenericPluginInterface;

/// Dims the editor during MIDI learn, and marks each bound control with the number of its MIDI controller.
///
/// A click selects such a control for the next controller that moves. Controls registered later, with `addControl`,
/// stay usable instead.
class MidiLearnController final : public AbstractMidiLearnController {
public:
    enum class TextLength { full, brief };

    MidiLearnController(GenericPluginInterface& editor, gui::Button::Style& closeButtonStyle,
                        gui::Button::Style& removeButtonStyle, const std::string& panelImageName,
                        const std::string& markerImageName);

    /// From the panel's top right corner, leftwards and down, to the Close button's.
    Property<gui::Point> closeOffset{{}, this};
    /// The instruction while nothing is selected.
    Property<std::string> idleText{{}, this};
    /// What precedes the selected parameter's name.
    Property<std::string> promptText;
    /// Shifts the number from the middle of its marker.
    Property<gui::Point> labelOffset;
    /// From the selected marker's top right corner to the remove button's top left.
    Property<gui::Point> removeOffset;

    gui::ImageLabel& instructionLabel() const { return *instructionLabel_; }
    gui::Button& closeButton() const { return *closeButton_; }
    gui::Button& removeButton() const { return *removeButton_; }

    void setTexts(TextLength length);
    /// Only before any other control is registered: the two kinds share their indices.
    void addLearnableControl(gui::ValueControl& control);
    void select(std::optional<int> index);

    void refreshSelection() override;
    void controllerMapChanged() override;
    void mappingChanged() override;

    int alphaAt(gui::Point point) const override;
    void mouseDown(gui::MouseButton button, gui::Point point, gui::Modifiers modifiers) override;
    void paint(gui::Canvas& canvas) override;
    void propertyChanged(AbstractProperty& property) override;

private:
    class RemoveButton;

    struct MarkerPlace {
        gui::Rect area;
        /// `gui::Bitmap::Mirror` flags, set where the marker had to turn away from the window's edge.
        unsigned mirror = gui::Bitmap::mirrorNone;
        /// Moves the number and the remove button with the mirrored image.
        gui::Point contentShift;
    };

    void createPanel(gui::Button::Style& closeButtonStyle, const std::string& imageName);
    void createRemoveButton(gui::Button::Style& style);
    void placeCloseButton();
    void endLearnMode();

    int learnableCount() const { return static_cast<int>(learnableControls.size()); }
    gui::ValueControl* learnable(int index) const { return learnableControls[static_cast<std::size_t>(index)].get(); }
    bool isLearnableShowing(int index) const;
    bool isSelectionShowing() const { return selection && isLearnableShowing(*selection); }
    int parameterOf(std::optional<int> index) const;
    int controllerOf(std::optional<int> index) const;

    void applySelection();
    /// True when the selected control's controller has changed.
    bool updateShownController();
    void markersChanged();
    void unassign();

    MarkerPlace placeMarker(int index, bool withRemoveButton) const;
    void paintAssignment(gui::Canvas& canvas, int index, int controller);

    GenericPluginInterface& editorFrame;
    gui::ImageLabel* instructionLabel_ = nullptr;
    gui::Button* closeButton_ = nullptr;
    gui::Button* removeButton_ = nullptr;
    std::unique_ptr<gui::Bitmap> markerBitmap;
    std::unique_ptr<gui::Text> numberText;
    std::vector<gui::SafePointer<gui::ValueControl>> learnableControls;
    std::optional<int> selection;
    int shownController;
};
