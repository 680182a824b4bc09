/*
 * Overlays the editor so that a click picks a control and the next step ties it to a MIDI
 * controller. A click sets `selection`, from which `applySelection` derives the parameter to
 * learn, the instruction text, the shown controller number and the remove button. Changes to the
 * controller map come back through `controllerMapChanged` and `mappingChanged`. With no selection,
 * painting shows a marker for each assigned control in view; with one, it shows that control
 * alone.
 */
#include "editor/maker/MidiLearnController.h"

#include "core/math/Rounding.h"
#include "core/text/NumberText.h"
#include "editor/frame/GenericPluginInterface.h"
#include "editor/frame/midi/MidiLearnSession.h"
#include "framework/midi/ControllerMapping.h"
#include "gui/controls/RootControl.h"
#include "gui/widgets/ImageLabel.h"

#include <utility>

namespace {

constexpr int noController = ControllerMapping::none;
constexpr int noParameter = GenericPluginInterface::noParameter;

constexpr gui::Color outlineColor{255, 0, 0, 100};
constexpr float outlineGap = 2.0f;
constexpr float outlineThickness = 2.0f;

constexpr float removeButtonGap = 2.0f;
/// What a widened marker keeps of its image's ends.
constexpr float markerEdge = 16.0f;

} // namespace

/// Goes with its marker when the selected control's pop-up panel closes, of which the overlay hears nothing.
class MidiLearnController::RemoveButton final : public gui::Button {
public:
    RemoveButton(gui::UserInterface& userInterface, Style& sharedStyle, const MidiLearnController& overlay)
        : Button(userInterface, sharedStyle), overlay(overlay) {}

    // An alpha of 0 lets the pointer through. `paint` makes the same test, so the button can't
    // take clicks while it is unseen.
    int alphaAt(gui::Point point) const override { return overlay.isSelectionShowing() ? Button::alphaAt(point) : 0; }

    void paint(gui::Canvas& canvas) override {
        if (overlay.isSelectionShowing())
            Button::paint(canvas);
    }

private:
    const MidiLearnController& overlay;
};

// Construction

MidiLearnController::MidiLearnController(GenericPluginInterface& editor, gui::Button::Style& closeButtonStyle,
                                         gui::Button::Style& removeButtonStyle, const std::string& panelImageName,
                                         const std::string& markerImageName)
    : AbstractMidiLearnController(editor.ui()), editorFrame(editor), markerBitmap(ui().createBitmap()),
      numberText(ui().createText()), shownController(noController) {
    animator = editor.animator();
    markerBitmap->loadResource(markerImageName);
    createPanel(closeButtonStyle, panelImageName);
    createRemoveButton(removeButtonStyle);

    // Backwards, so that an inner knob follows its outer ring, which is how `controlAnchor` knows a pair.
    const GenericPlugin& plugin = editor.plugin();
    for (int index = plugin.getNumParameters() - 1; index >= 0; --index)
        if (gui::ValueControl* control = editor.boundControl(plugin.getParameter(index)))
            addLearnableControl(*control);
    // Has to follow `createPanel`: setting `idleText` reaches `propertyChanged`, which writes into
    // the instruction label.
    setTexts(TextLength::full);
}

void MidiLearnController::createPanel(gui::Button::Style& closeButtonStyle, const std::string& imageName) {
    ControlPlacer placer(editorFrame);
    placer.enterGroup(*this);
    auto& panel = placer.add<gui::ImageLabel>(0, 0);
    instructionLabel_ = &panel;
    panel.backgroundBitmap().loadResource(imageName);
    panel.margins = gui::Rect{8.0f, 8.0f, 35.0f, 10.0f};
    // A quarter of the picture's width, so a picture 200 wide gives edges of 50.
    panel.edgeSize = truncateToInt(panel.backgroundBitmap().width() / 4);
    // Turned off so that the width set below stays, whatever the length of the text.
    panel.autoSize = false;
    panel.labelText().lineStyle = gui::Text::LineStyle::singleLine;
    panel.labelText().bold = true;
    panel.alignment = gui::Alignment::center;
    panel.setSize(width(), panel.height());
    panel.anchors = gui::anchor::left | gui::anchor::top | gui::anchor::right;

    placer.enterGroup(panel);
    closeButton_ = &placer.addAnimated<gui::Button>(0, 0, closeButtonStyle);
    closeButton_->labelPart().text = "Close";
    closeButton_->clickedEvent.setPrimaryHandler(this, &MidiLearnController::endLearnMode);
    closeButton_->anchors = gui::anchor::top | gui::anchor::right;
    placeCloseButton();
}

void MidiLearnController::createRemoveButton(gui::Button::Style& style) {
    ControlPlacer placer(editorFrame);
    placer.enterGroup(*this);
    removeButton_ = &placer.addAnimated<RemoveButton>(0, 0, style, *this);
    // Stays hidden until `markersChanged` finds a selected control with a controller to remove.
    removeButton_->visible = false;
    removeButton_->clickedEvent.setPrimaryHandler(this, &MidiLearnController::unassign);
    // Moves the button left by its own width, so that by default its right edge meets the
    // marker's.
    removeOffset = gui::Point{-removeButton_->width(), 0.0f};
}

void MidiLearnController::addLearnableControl(gui::ValueControl& control) {
    // Both lists grow together, so an index from `controlAt` below `learnableCount()` also fits
    // `learnableControls`. Controls added to the base class alone have to come after the learnable
    // ones.
    addControl(control, HitTest::rectangle);
    learnableControls.emplace_back(&control);
}

// The instruction panel

void MidiLearnController::setTexts(TextLength length) {
    idleText = "Click a control to activate it for MIDI Learn mode";
    // Ends in a space because the parameter's name is appended. A new prompt shows at the next
    // `applySelection`; `propertyChanged` here reacts to `idleText` but not to this one.
    promptText = length == TextLength::brief ? "Move a MIDI control to associate it to: "
                                             : "Move a slider/knob on your MIDI controller to associate it to: ";
}

void MidiLearnController::propertyChanged(AbstractProperty& property) {
    AbstractMidiLearnController::propertyChanged(property);
    if (&property == &closeOffset)
        placeCloseButton();
    else if (&property == &idleText && !selection)
        instructionLabel_->labelText().text = idleText.get();
}

void MidiLearnController::placeCloseButton() {
    const gui::Point offset = closeOffset;
    // Measured from the right edge: a panel 600 wide, a button 50 wide and an offset of 4 put the
    // button at 546.
    closeButton_->setPosition({instructionLabel_->width() - closeButton_->width() - offset.x, offset.y});
}

void MidiLearnController::endLearnMode() {
    editorFrame.midiLearnMode = false;
}

// The pointer

int MidiLearnController::alphaAt(gui::Point point) const {
    // `containsPoint` expects the child's own coordinates, hence the subtraction.
    const auto hits = [point](const gui::Control& child) { return child.containsPoint(point - child.position()); };
    if (hits(*instructionLabel_) || hits(*removeButton_))
        return gui::fullOpacity;
    const auto index = controlAt(point);
    // Controls that can't be learned are transparent, so they still work beneath the overlay.
    // Learnable ones and empty space are opaque and keep the pointer here.
    return index && *index >= learnableCount() ? 0 : gui::fullOpacity;
}

void MidiLearnController::mouseDown(gui::MouseButton button, gui::Point point, gui::Modifiers modifiers) {
    AbstractMidiLearnController::mouseDown(button, point, modifiers);
    const auto index = controlAt(point);
    // A click on empty space gives no index and so clears the selection.
    select(index && *index < learnableCount() ? index : std::nullopt);
}

// The selection

bool MidiLearnController::isLearnableShowing(int index) const {
    return learnable(index) && learnable(index)->isShowing();
}

int MidiLearnController::parameterOf(std::optional<int> index) const {
    // No selection and a control that no longer exists both end as `noParameter`, so callers need
    // a single test.
    return index && learnable(*index) ? learnable(*index)->parameterIndex.get() : noParameter;
}

int MidiLearnController::controllerOf(std::optional<int> index) const {
    const int parameter = parameterOf(index);
    return parameter == noParameter ? noController : editorFrame.plugin().getControllerMap().findController(parameter);
}

void MidiLearnController::select(std::optional<int> index) {
    // Clicking the selected control again changes nothing; `refreshSelection` is the way to apply
    // the same selection anew.
    if (std::exchange(selection, index) != index)
        applySelection();
}

void MidiLearnController::refreshSelection() {
    if (selection)
        applySelection();
    else
        invalidate();
}

void MidiLearnController::applySelection() {
    const int parameter = parameterOf(selection);
    // Without a selection this passes `noParameter`, so no earlier parameter stays set for
    // learning.
    editorFrame.midiLearn().setLearnParameter(parameter);
    instructionLabel_->labelText().text =
        parameter == noParameter ? idleText.get()
                                 : promptText.get() + editorFrame.plugin().getParameter(parameter).getBaseName();
    // Comes before `markersChanged`, which reads `shownController`. The result is ignored, as a
    // new selection needs repainting even if the number is the same.
    updateShownController();
    markersChanged();
}

bool MidiLearnController::updateShownController() {
    const int controller = controllerOf(selection);
    // Stores the new number and tells whether it differs from the last one shown.
    return std::exchange(shownController, controller) != controller;
}

void MidiLearnController::controllerMapChanged() {
    updateShownController();
    markersChanged();
}

void MidiLearnController::mappingChanged() {
    // Repaints only if the selected control's number has changed, whereas `controllerMapChanged`
    // repaints regardless.
    if (updateShownController())
        markersChanged();
}

void MidiLearnController::unassign() {
    // Assigning `noController` takes the parameter's controller away. The refresh below then hides
    // the remove button.
    if (const int parameter = parameterOf(selection); parameter != noParameter)
        editorFrame.plugin().getControllerMap().assign(noController, parameter);
    controllerMapChanged();
}

// Markers

void MidiLearnController::markersChanged() {
    const bool removable = selection && shownController != noController;
    removeButton_->visible = removable;
    if (removable) {
        // Asks for the widened marker, just as `paintAssignment` does under the same condition, so
        // that the button lands on the marker as drawn.
        const MarkerPlace place = placeMarker(*selection, true);
        removeButton_->setPosition(gui::Point{place.area.right, place.area.top} + removeOffset + place.contentShift);
    }
    invalidate();
}

MidiLearnController::MarkerPlace MidiLearnController::placeMarker(int index, bool withRemoveButton) const {
    const float extraWidth = withRemoveButton ? removeButton_->width() + removeButtonGap : 0.0f;
    const float markerWidth = markerBitmap->width() + extraWidth;
    const float markerHeight = markerBitmap->height();

    MarkerPlace place;
    place.area = gui::Rect::fromSize(controlAnchor(index), markerWidth, markerHeight);
    // A marker that would cross the right edge flips to the other side of its anchor. With an
    // image 40 wide and a button 12 wide the marker is 40 + 12 + 2 = 54; anchored at 780 in a root
    // 800 wide it would end at 834, so it moves to 726 and ends at 780. The shift cancels the
    // label's horizontal offset.
    if (place.area.right > ui().rootControl().width()) {
        place.mirror |= gui::Bitmap::mirrorHorizontally;
        place.area = place.area.moved({-markerWidth, 0.0f});
        place.contentShift.x = -labelOffset.get().x;
    }
    if (place.area.bottom > ui().rootControl().height()) {
        place.mirror |= gui::Bitmap::mirrorVertically;
        place.area = place.area.moved({0.0f, -markerHeight});
        // Carries the contents over to the flipped side. For a marker 30 high, an offset of 3 and
        // a button 10 high, the shift is 30 - 6 - 10 + 1 = 15, which moves the button's top from 3
        // to 18.
        place.contentShift.y = markerHeight - 2 * removeOffset.get().y - removeButton_->height() + 1;
    }
    return place;
}

void MidiLearnController::paint(gui::Canvas& canvas) {
    AbstractMidiLearnController::paint(canvas);
    if (!selection) {
        for (int index = 0; index < learnableCount(); ++index)
            if (const int controller = controllerOf(index); controller != noController && isLearnableShowing(index))
                paintAssignment(canvas, index, controller);
    } else if (isSelectionShowing()) {
        canvas.drawRect(learnable(*selection)->boundsInRoot().grown(outlineGap), outlineColor, outlineThickness);
        paintAssignment(canvas, *selection, shownController);
    }
}

void MidiLearnController::paintAssignment(gui::Canvas& canvas, int index, int controller) {
    // Comparing with an empty `selection` gives false, so without a selection every marker keeps
    // its plain width.
    const bool widened = index == selection && controller != noController;
    const MarkerPlace place = placeMarker(index, widened);

    // Declared out here because `marker` may refer to it until the end of the method.
    std::unique_ptr<gui::Bitmap> mirrored;
    if (place.mirror != gui::Bitmap::mirrorNone) {
        mirrored = ui().createBitmap();
        mirrored->copyMirrored(*markerBitmap, place.mirror);
    }
    const gui::Bitmap& marker = mirrored ? *mirrored : *markerBitmap;
    if (widened)
        canvas.drawBitmapTiled(marker, marker.bounds(), place.area, gui::fullOpacity, markerEdge);
    else
        canvas.drawBitmap(marker, place.area, {});

    // The dash appears for a selected control that has no controller yet.
    numberText->text = controller == noController ? "-" : formatInt(controller);
    // Centres the number on the image's own width, not the widened one, which leaves the added
    // part to the remove button. An image 40 wide and a number 12 wide leave 28, so the number
    // starts 14 in, before the offsets.
    const gui::Point slack{marker.width() - numberText->width(), marker.height() - numberText->height()};
    canvas.drawText(*numberText, place.area.topLeft() + slack * 0.5f + labelOffset + place.contentShift);
}
