#pragma once

#include "core/object/Property.h"

#include <string>

namespace gui {

/// The system's dialog for choosing a file. Made by `UserInterface::createOpenDialog` or `createSaveDialog`.
class OpenSaveDialog {
public:
    virtual ~OpenSaveDialog() = default;

    /// The result; set only when the user confirms.
    Property<std::string> path;
    /// Added to a name typed without one.
    Property<std::string> defaultExtension;
    /// Descriptions and patterns in turn, such as "Presets (*.ovp)|*.ovp|All Files (*.*)|*.*".
    Property<std::string> filter;
    Property<std::string> initialFolder;

    /// Modal. True if the user confirmed; false too if the host closed the editor meanwhile.
    [[nodiscard]] virtual bool run() = 0;
};

} // namespace gui
