/*
 * Builds the common frame of the editor's dialogs: a centred picture that is the parent of every
 * label and button added later. Their positions count from the style's content origin, so the
 * style must still exist when they are added.
 */
#include "editor/maker/GenericDialog.h"

#include "editor/frame/GenericPluginInterface.h"
#include "gui/widgets/Image.h"
#include "gui/widgets/Label.h"

namespace {

constexpr float buttonWidth = 110.0f;

} // namespace

GenericDialog::GenericDialog(GenericPluginInterface& editor, const Style& style)
    : Dialog(editor.ui()), editor_(editor), style(style), background_(add<gui::Image>()) {
    background_.imageBitmap().loadResource(style.imageName);
    // Centred after loading, because the picture's bounds enter the sum: in an editor 800 wide, a
    // picture 300 wide starts at 400 - 150 = 250.
    background_.setPosition(localBounds().center() - background_.localBounds().center());
    background_.anchors = gui::anchor::none;
}

gui::Label& GenericDialog::addLabel(int x, int y, const std::string& text) {
    auto& label = background_.add<gui::Label>();
    label.setPosition(style.contentOrigin.get() + gui::Point{static_cast<float>(x), static_cast<float>(y)});
    label.line().text = text;
    label.hitThreshold = gui::fullOpacity;
    return label;
}

gui::Button& GenericDialog::addButton(int y, const std::string& text) {
    const gui::Point origin = style.contentOrigin;
    auto& button = background_.add<gui::Button>(*style.buttonStyle.get());
    button.animator = editor_.animator();
    button.labelPart().text = text;
    button.setBounds(origin.x, origin.y + static_cast<float>(y), buttonWidth, button.height());
    return button;
}
