#pragma once

#include "dsp/wave/AlignedBuffer.h"
#include "dsp/wave/Block.h"
#include "dsp/wave/DelayRingBuffer.h"
#include "framework/processor/GenericPluginProcessor.h"

#include <array>

/// Runs one sub-block, and crossfades between the graph's output and the input delayed by the latency.
///
/// The graph rests while the processor is bypassed, and once silent input has outlasted the tail. Coming back, it
/// starts again from silence while the input plays on, and first runs behind the dry signal for the length of the
/// latency, for as long as the product's entry into the input lasts beyond it, and for as long as it takes to settle,
/// so that the crossfade finds it filled and past its start from silence. Without a crossfade this costs two copies of
/// each sample. Only `reserve` allocates.
class GenericPluginProcessor::BypassProcessor {
public:
    explicit BypassProcessor(GenericPluginProcessor& processor);

    /// Sizes the delay lines, and clears them if that changes their size.
    void reserve(int maxLatency);

    /// The next sub-block starts with empty delay lines and no crossfade. Any thread.
    void requestReset() { resetRequested = true; }

    /// See `GenericPluginProcessor::requestTimingChange`. Audio thread.
    void requestTimingChange();
    /// See `GenericPluginProcessor::cancelTimingChange`. Audio thread.
    void cancelTimingChange();

    /// Whether nothing of the processed sound is heard: it rests bypassed, nothing has played since the last reset, or
    /// the input has been silent for longer than the latency and the tail. Audio thread.
    [[nodiscard]] bool processedSoundIsUnheard() const;

    /// Processes `frames` frames from `offset` on. Clears `outputsSilent` in `status` unless they are.
    void processBlock(Inputs inputs, Outputs outputs, int offset, int frames, std::uint32_t& status);

private:
    static constexpr float crossfadeMs = 50.0f;
    /// How long the dry signal takes to move to the read position of a new latency.
    static constexpr float delayFadeMs = 5.0f;
    static constexpr int notCounting = -1;
    /// How long the processed sound takes to fade out, and the new one to fade in, around a change of latency.
    static constexpr float timingFadeMs = 5.0f;

    /// Where a change of the graph's timing stands.
    enum class TimingStage { steady, fadingOut, waiting, fadingIn };

    using Blocks = std::array<const float*, maxChannels>;

    /// The mix between processed and dry signal: a straight line to each new target, which a discontinuity of the
    /// environment does not cut short, so that a preset that switches the bypass still fades.
    class MixRamp {
    public:
        explicit MixRamp(int maxFrames) : buffer(maxFrames) {}

        /// Over `frames` from the value that the next sample would have taken; 0 jumps. The same target again leaves
        /// the ramp as it is, unless `restart`.
        void setTarget(float value, int frames, bool restart = false);
        /// Reaches the target within `frames` at the latest.
        void endWithin(int frames);
        wave::Block render(int frames);

        bool isRamping() const { return position < length; }
        float currentValue() const { return isRamping() ? static_cast<float>(start + increment * position) : target; }

    private:
        AlignedFloatBuffer buffer;
        double start = 0.0;
        double increment = 0.0;
        int position = 0;
        int length = 0;
        float target = 0.0f;
    };

    void updateDelayLines();
    void clearDelayLines();
    /// Follows a request that differs from the state. Returns true when the bypass has just been lifted.
    bool toggleBypass();
    /// Starts the graph again from silence after the bypass has been lifted, and has the fade back wait until the
    /// graph hears the input whole and has settled on it. `frames`: of the sub-block that has begun the wait.
    void restartGraph(int frames);
    void takeResetRequest();
    void advanceCountdown(int frames);
    /// Makes a change of timing once the processed sound has faded out for it.
    void advanceTimingChange();
    /// The level of the processed sound for each frame, or null while it is whole. Ends the wait after a change.
    const float* renderProcessedLevels(int frames);
    void writeDelayLines(Inputs inputs, int offset, int frames);
    /// Returns true when the delay lines deliver nothing but silent input in this sub-block.
    bool countSilence(bool inputIsSilent, int frames);
    /// Returns true when the graph has something to say in this sub-block.
    bool countTail(bool inputIsSilent, int frames);
    /// The dry signal, crossfaded with `processed` unless that is null because the graph rested. The graph's output
    /// alone is copied without this.
    void writeOutput(const DelayRingBuffer& dry, const float* processed, const float* levels, const wave::Block& mix,
                     float* out, int frames);
    /// Reads the delayed input, gliding from the delay before while the latency has just changed.
    void readDry(const DelayRingBuffer& dry, float* out, int frames);

    /// Whether every channel's input was exact silence for long enough that the graph gives nothing out now.
    bool inputWasSilentThroughTail() const;
    /// A length at the host's rate.
    int fadeFrames(float ms) const;
    /// The same, but no length before anything was heard since a reset.
    int framesFor(float ms) const;

    GenericPluginProcessor& processor;

    MixRamp amount; ///< 0 is the processed signal, 1 the dry one.
    std::array<DelayRingBuffer, maxChannels> delayLines;
    int delayLength = 0;
    int previousDelayLength = 0;
    int delayFadeFrames = 0;   ///< The length of the glide from the previous delay, in frames,
    int delayFadePosition = 0; ///< and how far it has come; equal once it has ended.
    int framesToDrain = 0;     ///< Until the last input that was not silent has left the delay lines.
    bool bypassed = false;
    bool rampPending = false; ///< The crossfade back waits for `countdown`.
    int countdown = 0;
    int tailRemaining = notCounting;
    std::atomic<bool> resetRequested{false};

    TimingStage timingStage = TimingStage::steady;
    float processedLevel = 1.0f;
    float processedLevelStep = 0.0f;
    int timingWait = 0; ///< Frames that the graph still runs unheard after the change.
    AlignedFloatBuffer processedLevels;
};

/// One channel of the host's inputs from `offset` on; null when the host has none there.
inline const float* inputFrom(GenericPluginProcessor::Inputs inputs, int channel, int offset) {
    return channel < std::ssize(inputs) && inputs[channel] ? inputs[channel] + offset : nullptr;
}
