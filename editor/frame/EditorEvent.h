#pragma once

#include <cstdint>

/// What the editor posts to itself. The codes share a queue with those of `GenericPlugin::ListenerEvent`.
enum class EditorEvent : std::int32_t {
    openWebAddress = -1,
    openHelp = -2,
    dialogClosed = -3,
    refreshLearnOverlay = -4,
    resize = -5,
    presetLoaded = -6,
    viewOption = -7, ///< With twice the panel's number, plus one to show it.
    plugin = -1024   ///< Free for a product's model.
};
