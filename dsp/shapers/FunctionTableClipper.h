#pragma once

#include "dsp/shapers/ClipperFunctionTable.h"
#include "dsp/shapers/WaveShaper.h"
#include "dsp/smoothing/FloatParameterBus.h"
#include "dsp/sr/ConverterStyleBase.h"
#include "dsp/wave/Filter.h"

#include <memory>

/// Drives its input into a wave shaper, oversampled if the converter style says so, and brings
/// quiet signals back to the level they had.
///
/// Both gains come from tables: two look-ups per sample, or per block while the drive holds.
/// It resets with its environment, and allocates only at construction.
class FunctionTableClipper : public wave::Filter {
public:
    /// A shaper with its gains tabulated against the drive.
    class Style {
    public:
        /// The drive from 0 to 1 gives a gain from `lowDb` to `highDb` before the shaper.
        Style(WaveShaper::TransferFunction function, float lowDb, float highDb);

        [[nodiscard]] const ClipperFunctionTable& preScale() const { return preScaleTable; }
        [[nodiscard]] const WaveShaper& shaper() const { return *shaper_; }
        [[nodiscard]] const ClipperFunctionTable& postScale() const { return postScaleTable; }

    private:
        class PreScaleFunction;
        class PostScaleFunction;

        std::unique_ptr<WaveShaper> shaper_;
        ClipperFunctionTable preScaleTable;
        ClipperFunctionTable postScaleTable;
    };

    /// Runs in the environment of `oversampling`, which outlives it.
    explicit FunctionTableClipper(sr::ConverterStyleBase& oversampling);

    /// 0 to 1; a routed signal is held to that range.
    FloatParameterBus drive;

    /// Without a style the input passes.
    const Style* style = nullptr;

    void reset() override;

protected:
    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;

private:
    void applyGain(const ClipperFunctionTable& table, const wave::Block& drives, const float* in, float* out,
                   int numSamples);
    void shape(float* samples, int numSamples);

    sr::ConverterStyleBase& oversampling;
    std::unique_ptr<sr::ConverterBase> decimator;
    std::unique_ptr<sr::ConverterBase> interpolator;
    AlignedFloatBuffer oversampled;
    int factor;
};
