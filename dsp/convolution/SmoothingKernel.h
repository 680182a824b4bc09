#pragma once

#include "core/object/Property.h"
#include "dsp/convolution/ConvolverKernel.h"
#include "dsp/smoothing/FloatParameterBus.h"

/// A window whose samples add up to 1: a convolver with it is a shaped moving average.
///
/// It reads the last sample of each control once per block, and does no other work while they hold.
class SmoothingKernel : public Convolver::Kernel, public PropertyOwner {
public:
    enum class Shape { triangle, polynome, sine, classic };

    SmoothingKernel(wave::Environment& environment, const ConvolverPartition& plan);

    FloatParameterBus window;    ///< The length in ms, up to that of the plan's kernel.
    FloatParameterBus offset;    ///< Moves the peak from the end (0) through the middle (at first) to the start (1).
    FloatParameterBus power;     ///< 0 to 1 raises the shape to the first to fourth power.
    FloatParameterBus smoothing; ///< 0 (at first) is a rectangle, 1 the full shape.
    Property<Shape> shape{Shape::triangle, this};

    void propertyChanged(AbstractProperty& property) override;

protected:
    void update(int numSamples) override;

private:
    class UpdateTask;
    class NormalizeTask;

    struct Settings {
        Shape shape = Shape::triangle;
        int windowLength = 0;
        float offset = 0.0f;
        float power = 0.0f;
        float smoothing = 0.0f;
    };

    /// Sample `index` of the window before it is normalised.
    [[nodiscard]] static double shapeValue(const Settings& settings, int index);

    Settings wanted;
    double sum = 0.0; ///< Of the version being computed.
};
