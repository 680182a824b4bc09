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
    viewOption = -7, ///< With a `packViewOption`.
    plugin = -1024   ///< Free for a product's model.
};

/// A panel that is to be shown or hidden, as one argument of `EditorEvent::viewOption`.
struct ViewOption {
    int panel;
    bool shown;
};

constexpr std::int32_t packViewOption(ViewOption option) {
    return option.panel * 2 + (option.shown ? 1 : 0);
}

constexpr ViewOption unpackViewOption(std::int32_t argument) {
    return {argument / 2, argument % 2 != 0};
}
