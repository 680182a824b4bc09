#pragma once

#include "core/object/Property.h"

#include <string>

namespace gui {

/// The system's dialog for choosing a folder. Made by `UserInterface::createSelectFolderDialog`.
class SelectFolderDialog {
public:
    virtual ~SelectFolderDialog() = default;

    /// The folder selected at first, and the result, which ends with a separator.
    Property<std::string> path;
    /// The prompt.
    Property<std::string> title;

    /// Modal. True if the user confirmed; false too if the host closed the editor meanwhile.
    [[nodiscard]] virtual bool run() = 0;
};

} // namespace gui
