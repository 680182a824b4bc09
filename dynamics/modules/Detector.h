#pragma once

#include "core/object/Property.h"
#include "dsp/smoothing/BusGroup.h"
#include "dsp/smoothing/FloatParameterBus.h"
#include "dsp/wave/Filter.h"

/// The gain computer: turns a level into a gain change by threshold, ratio, knee, hysteresis and limit.
///
/// In the decibel domain, levels come in and the size of the change goes out, never negative. In the amplitude
/// domain, amplitudes come in, and out goes the factor to apply (expansion) or the fraction to take away
/// (compression).
///
/// Four samples at a time, with one logarithm and one exponential each in the amplitude domain. A ratio of 1, or
/// inputs that are all constant, cost nothing per sample; controls that stand still are not pulled again.
class Detector : public wave::Filter, private PropertyOwner {
public:
    enum class Purpose { compress, expandDown, expandUp };

    /// `clipping` ignores purpose, ratio, knee and hysteresis: it gives the reduction of a soft clipper that brings
    /// full scale down to the threshold.
    enum class KneeStyle { normal, clipping };

    /// The values of `domain`, a plain number because one parameter sets it together with a router's selection.
    static constexpr int amplitudeDomain = 0;
    static constexpr int decibelDomain = 1;

    static constexpr float maxHysteresisDb = 30.0f;
    static constexpr float maxKneeDb = 30.0f;
    static constexpr float maxLimitDb = 180.0f;
    /// Compression takes this ratio for infinite.
    static constexpr float maxRatio = 100.0f;

    explicit Detector(wave::Environment& environment);

    Property<Purpose> purpose{Purpose::compress, this};
    Property<int> domain{decibelDomain, this};
    Property<KneeStyle> kneeStyle{KneeStyle::normal, this};

    /// Takes every input sample as 1, whatever comes in. This is how a held note opens a gate.
    Property<bool> fullScaleInput{false};

    FloatParameterBus threshold; ///< dB
    FloatParameterBus ratio;
    /// The knee's width in dB. It lies below the threshold in downward expansion, and around it otherwise.
    FloatParameterBus knee;
    /// How many dB below the threshold the level must fall before downward expansion sets in again.
    FloatParameterBus hysteresis;
    /// The largest gain change, in dB.
    FloatParameterBus limit;

    /// The output that silence would have given in the block last computed.
    [[nodiscard]] float steadyStateOutput() const { return steadyStateOutput_; }

    /// Closes the gate.
    void reset() override { gateOpen = false; }

    /// Whether this and `other` would turn the same input into the same output from here on. The steady-state
    /// output is no state: every block computes it afresh before anybody reads it.
    [[nodiscard]] bool hasSameStateAs(const Detector& other) const { return gateOpen == other.gateOpen; }
    void copyStateFrom(const Detector& other) {
        gateOpen = other.gateOpen;
        steadyStateOutput_ = other.steadyStateOutput_;
    }

protected:
    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;

private:
    /// The blocks of the controls, as last pulled.
    struct Controls {
        wave::Block ratio;
        wave::Block threshold;
        wave::Block knee;
        wave::Block limit;
        wave::Block hysteresis;
        bool areConstant;
    };

    void propertyChanged(AbstractProperty& property) override;

    [[nodiscard]] bool inDecibels() const { return domain.get() != amplitudeDomain; }
    [[nodiscard]] Purpose effectivePurpose() const;
    [[nodiscard]] float neutralOutput() const;
    [[nodiscard]] float outputForSilence(const Controls& controls);
    [[nodiscard]] float computeOutputForSilence(const Controls& controls) const;

    // `in` and `out` may be the same block in all of these.
    void compute(const float* in, const Controls& controls, float* out, int numSamples);
    void clip(const float* in, const Controls& controls, float* out, int numSamples) const;
    void compress(const float* in, const Controls& controls, float* out, int numSamples) const;
    void expandDown(const float* in, const Controls& controls, float* out, int numSamples);
    void expandUp(const float* in, const Controls& controls, float* out, int numSamples) const;
    const float* levelsInDb(const float* in, float* scratch, int numSamples) const;

    /// The ratio alone decides whether the other controls are needed.
    BusGroup<1> ratioControl;
    BusGroup<4> otherControls;
    Controls latestControls{}; ///< Built again only when the controls change.
    /// The ratio changed in a block that, at a ratio of 1, built no controls.
    bool ratioMovedUnseen = false;

    bool gateOpen = false;
    float steadyStateOutput_ = 0.0f;

    /// The last downward expansion's steady state, kept while controls and properties stand still: in short blocks
    /// its exponential would cost more than the block. No state either, only what a pure function gave.
    float silenceOutput = 0.0f;
    bool silenceKnown = false;
};
