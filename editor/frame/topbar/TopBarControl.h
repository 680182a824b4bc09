#pragma once

/// The roles that a product can give to its buttons. Any may stay unfilled, and a button may sit anywhere.
enum class TopBarControl {
    undo,
    redo,
    compare, ///< An `ABButton`.
    copy,
    previousPreset,
    presets, ///< Shows the preset's name.
    nextPreset,
    help,
    midiLearn, ///< A button that toggles.
    midiMenu,
    hostOptions,
    interfaceSize, ///< A `gui::SelectButton` with an item for each of the model's layouts.
    fullScreen,    ///< A button that toggles.
    count
};
