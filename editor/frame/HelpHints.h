#pragma once

#include <string>

class GenericPluginInterface;

/// Shows texts in the editor's help-hint window, if it has one: hover hints, which replace each other, and messages,
/// which stay until they are clicked.
class HelpHints {
public:
    struct Options {
        bool evenIfHintsAreOff = false;
        bool untilClicked = false;
    };

    explicit HelpHints(GenericPluginInterface& frame) : frame(frame) {}

    /// An empty text hides the window. Nothing shows during MIDI learn.
    void showHelpText(const std::string& text, Options options);
    void hideHelpHint();

    /// Greets a new user, once: nothing happens unless the shared setting asks for it.
    void showWelcomeHint();

private:
    /// Holds the window against hover hints until it is clicked.
    void prepareHelpHint();

    GenericPluginInterface& frame;
};
