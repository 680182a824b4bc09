/*
 * Supplies long help strings as compile-time character arrays, ready to be handed to a control as
 * its hint. Being `inline constexpr`, each has one shared definition however many source files
 * include the header, and it exists for the whole run, so a pointer to it never dangles. The texts
 * quote captions, gestures, colours and figures as plain prose that nothing checks against the
 * controls, so a change to a control has to be carried over by hand.
 */
#pragma once

/// The help texts of the controls that do not take theirs from a parameter.
namespace hint {

// Adjacent literals are joined with nothing in between, so a piece has to end in its own space:
// "when " and "adjusting" become "when adjusting". Rewrapping a text must keep those spaces.
inline constexpr char undo[] = "The Undo button undoes the last change you made to the plug-in, for example when "
                               "adjusting a knob or loading a preset.";

inline constexpr char redo[] = "The Redo button cancels the last undo command.";

inline constexpr char compare[] =
    "The A/B button switches between two plug-in states: A and B. Using this, you can quickly compare between two "
    "different states of the plug-in without having to save a preset.";

// This text and the one for A/B explain a single feature between them, so the names of the two
// states have to stay the same in both.
inline constexpr char copy[] =
    "The Copy button works together with the A/B button. It saves the current plug-in settings to both the A and B "
    "states. This enables you to switch back to the saved state later using the A/B button.";

inline constexpr char previousPreset[] = "The Previous Preset button selects the previous preset in the presets menu.";

inline constexpr char presets[] = "The Presets button opens the presets menu, where you can open and save presets. For "
                                  "more information, see Presets in the help file.";

inline constexpr char nextPreset[] = "The Next Preset button selects the next preset in the presets menu.";

inline constexpr char help[] = "The Help button opens a menu that leads to the help file, the Orvendale web site and "
                               "the About dialog with the plug-in version.";

// The colours are written out in words, so restyling the meter makes this text wrong without any
// compile error. Each "\n\n" leaves an empty line between paragraphs.
inline constexpr char levelMeter[] =
    "The level meter shows the output (bright blue) of the expander versus the input (dimmed blue). This way, you get "
    "a good insight in the gating or expansion that is being applied. \n\n"
    "If the meter has clipped, click on the clipping area to reset the clipping indication.";

// The help topic is named in single quotes, which need no escaping inside a literal. Its title and
// the caption "Ext" are quoted word for word.
inline constexpr char sideChainInput[] =
    "The Side Chain Input switch selects the input to be used as detection signal for the expander. By default, the "
    "normal input signal is used. If your host supports side chaining, you will be able to route a signal from another "
    "channel to the side chain inputs of Nocta. Click Ext to use the external signal as the side chain input for the "
    "expander.\n\n"
    "See also 'External side chaining' in the help file.";

inline constexpr char filterController[] =
    "Using the filter controller, you can filter the side chain input signal using a combined 48 dB/octave high-pass "
    "and low-pass filter, so the expander only triggers on a certain area in the frequency spectrum.\n\n"
    "Use the Audition button below the filter controller to hear the result.";

// The step numbers are typed into the text, so adding or removing a step means renumbering the
// rest by hand.
inline constexpr char midiLearn[] =
    "The MIDI Learn button enables or disables MIDI Learning. With MIDI learn, you can associate MIDI controller "
    "numbers with any parameter. When the button is activated, the interface will go into MIDI Learn mode, and the "
    "current controller number association are shown for all controls. Now, you can do the following to associate a "
    "controller number with a parameter:\n\n"
    "1) Click any knob, slider or select button that is highlighted in the dimmed interface. You will see the current "
    "associated controller number or a '-' when it is not associated yet.\n\n"
    "2) Adjust the slider or knob on your MIDI keyboard or MIDI controller that you want to associate with that "
    "parameter.\n\n"
    "That is all! The parameter will now be controlled by the MIDI controller. To exit MIDI Learn mode, just click the "
    "MIDI Learn button again.";

inline constexpr char midiMenu[] =
    "The MIDI Learn Menu lets you control the current parameter associations. It contains commands to enable or "
    "disable MIDI globally, view all MIDI-parameter associations, clear specific associations or the entire mapping, "
    "save the mapping, or revert to the previous mapping.";

// One text covers both buttons. The click and drag it describes are wired up in LevelPopups, where
// the pan knob is tied to the stereo channel count.
inline constexpr char levelButtons[] =
    "With the input and output level buttons, you get access to the level/pan knobs to control the input and output "
    "level and panning of the expander. Click once to make the knobs appear or disappear again.\n\n"
    "You can also click and drag directly on each button to adjust the input or output level right away. As with "
    "knobs, Alt-click the button to reset the level, and double-click to type a new value.";

} // namespace hint
