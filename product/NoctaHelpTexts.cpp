/*
 * Attaches the help texts to the parameters through one local table, in which each row pairs a
 * list of parameters with the text that they share. A double loop then hands the text of each row
 * to the parameters in its list. It runs as the last step of setUp and touches no range, default
 * or value.
 */
#include "product/NoctaParameters.h"

// A new parameter needs a row here: neither the compiler nor the loop notices one that is left
// out. midiInputState has no row, so this method gives it no text. Figures in the texts are kept
// in step by hand: the 100 dB of Range is the 100.0f in the knob table of setUpDynamics.
void NoctaParameters::setUpHelpTexts() {
    struct Help {
        // Borrowed pointers to members of this object. The common base class lets parameters of
        // different types stand in one list.
        std::vector<AbstractPluginParameter*> parameters;
        // Points at a string literal, which lives as long as the program, so it stays valid after
        // the table is gone.
        const char* text;
    };

    // The table is built afresh on each call, because it holds the addresses of this object's own
    // members, and the model and the processor each have their own set.
    const Help table[] = {
        {{&threshold, &upwardThreshold},
         "Nocta turns down whatever falls below the threshold. Set it just above the noise or spill that you want to "
         "lose. In the Upward style, this knob sets a separate threshold with a smaller range."},
        {{&ratio, &upwardRatio},
         "How steeply the level drops: at 4:1, each dB below the threshold becomes 4 dB. Low ratios expand gently, and "
         "100:1 makes a gate. In the Upward style, this knob sets a separate ratio with a smaller range."},
        {{&range},
         "The most that Nocta will change the level. At 100 dB a closed gate is silent; 10 to 20 dB keeps some of the "
         "room and often sounds more natural."},
        {{&style},
         "Classic is a firm gate for drums and much else. Clean is smooth and hard to hear. Vocal opens for soft "
         "consonants, and Guitar follows a ringing note. Upward lifts what is above its own threshold, by its own "
         "ratio. Ducking lowers the sound while the side chain is loud."},
        {{&attack},
         "How fast the gate opens. Keep it short for drums; lengthen it if the opening clicks, or to fade notes in."},
        {{&release},
         "How long the gate takes to close once the sound has fallen below the threshold. Short is tight; long lets "
         "notes ring out."},
        {{&hold}, "Keeps the gate open for a moment before the release begins. Raise it if the gate flutters."},
        {{&knee}, "Rounds off the corner at the threshold, from 0 dB (hard and exact) to 30 dB (soft and gradual)."},
        {{&lookahead},
         "Lets Nocta open up to 10 ms before a sound arrives, so that its first moment is kept whole. Look-ahead must "
         "be switched on with the button beside this knob."},
        {{&lookaheadEnabled},
         "Switches look-ahead on, which delays the sound by 10 ms; your host makes up for that. Without look-ahead and "
         "oversampling, Nocta has no latency at all."},
        {{&leftSideChainLevel, &leftSideChainMix, &rightSideChainLevel, &rightSideChainMix},
         "What each channel listens to. The inner knob sets the level of its side chain. The ring chooses the source: "
         "left (or mid) only, right (or side) only, or in the centre both, which links the channels."},
        {{&sideChainInputSignal},
         "In: Nocta listens to the sound that it gates. Ext: it listens to the track that your host sends to its side "
         "chain input."},
        {{&lowPassFrequency, &highPassFrequency},
         "Narrows what Nocta listens to, with filters of 48 dB per octave, so that a kick drum no longer opens the "
         "gate on the snare. The sound itself is not filtered."},
        {{&auditionSideChain}, "Plays the side chain instead of the output, so that you can tune its filters by ear."},
        {{&wetLevel, &wetPan}, "The level (inner knob) and the balance (ring) of the gated sound."},
        {{&dryLevel, &dryPan},
         "The level (inner knob) and the balance (ring) of the untouched sound. Mix a little in for parallel gating."},
        {{&oversampling},
         "Runs the gate at two or four times the sample rate, which keeps very fast settings clean. It costs "
         "processing time and adds a little latency."},
        {{&expertMode},
         "Opens the side chain and wet/dry controls. They, and mid/side processing, act only while they are open."},
        {{&channelMode},
         "Gates left and right, or the middle and the sides of the stereo image. Mid/Side acts in expert mode only."},
        {{&inputLevel, &inputPan}, "The level (inner knob) and the balance (ring) of the sound before it is gated."},
        {{&outputLevel, &outputPan}, "The level (inner knob) and the balance (ring) of the sound that leaves Nocta."},
        {{&bypass}, "Fades to the untouched sound, without a click and with the latency unchanged."},
        {{&showDisplay}, "Shows or hides the moving picture of the level before and after the gate."},
    };

    // The order of the rows does not matter as long as a parameter stands in one row only; in two,
    // it would be given both texts, the later row last.
    for (const auto& [parameters, text] : table) {
        // The table is const but the parameters it points at are not, so they can be changed
        // through it.
        for (AbstractPluginParameter* parameter : parameters)
            parameter->setHelpText(text);
    }
}
