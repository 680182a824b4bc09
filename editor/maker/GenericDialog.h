#pragma once

#include "gui/controls/Dialog.h"
#include "gui/widgets/Button.h"

#include <string>

namespace gui {
class Image;
class Label;
} // namespace gui

class GenericPluginInterface;

/// A picture in the middle of the editor with texts and buttons on it. It shows from the moment it is made, and keeps
/// the pointer from everything beneath.
class GenericDialog : public gui::Dialog {
public:
    /// The look that an editor's dialogs share. A dialog reads it while it is being built.
    class Style : public gui::Component {
    public:
        using Component::Component;

        Property<std::string> imageName;
        Property<gui::Button::Style*> buttonStyle{nullptr};
        /// The point of the picture from which texts and buttons are placed.
        Property<gui::Point> contentOrigin;
        /// The width at which a message wraps.
        Property<int> textWidth{190};
    };

    /// Throws `EResource` when the style's picture is missing.
    GenericDialog(GenericPluginInterface& editor, const Style& style);

    /// Clicks go through the label to the picture.
    gui::Label& addLabel(int x, int y, const std::string& text);
    /// At the left edge of the content. The style must have a `buttonStyle`.
    gui::Button& addButton(int y, const std::string& text);

    gui::Image& background() const { return background_; }

protected:
    GenericPluginInterface& editor() const { return editor_; }

private:
    GenericPluginInterface& editor_;
    const Style& style;
    gui::Image& background_;
};
