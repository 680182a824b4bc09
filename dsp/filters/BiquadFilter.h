#pragma once

#include "core/object/Property.h"
#include "dsp/filters/BiquadProcessor.h"
#include "dsp/wave/Filter.h"

#include <cstdint>
#include <optional>

/// A node that runs a cascade of second-order sections whose coefficients a subclass may change
/// inside a block. While it is switched off it hands its input on by pointer and costs nothing.
///
/// It resets with its environment. Not to be confused with `BiQuadFilter`, the unit of a `GenericFilter`.
class BiquadFilter : public wave::Filter, public PropertyOwner {
public:
    using LinkMode = BiquadProcessor::LinkMode;

    explicit BiquadFilter(wave::Environment& environment);
    ~BiquadFilter() override;

    /// Fades the filter in or out over 20 ms. It has nothing to do with `wave::Producer::setEnabled`.
    Property<bool> enabled{true, this};

    /// Makes two nodes with the same settings, neither feeding the other, each other's partner; null
    /// parts them. Whenever both are fully on, the one pulled first filters both channels with its own schedule.
    void setPartner(BiquadFilter* other);

    /// Links both partners. `LinkMode::ownSchedules` suits partners whose settings differ.
    void setLinked(LinkMode mode);

    /// Lets both partners run alone again, each following its own `enabled`.
    void unlink();

    /// See `BiquadProcessor::dryGain`.
    void setDryGain(const float* gains) { processor.dryGain = gains; }

    void reset() override;
    void propertyChanged(AbstractProperty& property) override;

    /// Has the sections start afresh when they next run, as after a pause: from silence, or from the first sample,
    /// as the subclass chose. The fade goes on.
    void restart() { processor.restart(); }

protected:
    /// Fills both schedules of `target` for the next `numSamples`.
    virtual void updateCoefficients(int numSamples, BiquadProcessor& target) = 0;

    /// Called on both partners when their link ends.
    virtual void unlinked() {}

    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;

    BiquadProcessor processor;

private:
    [[nodiscard]] bool hasResult() const { return resultSerial == environment().blockSerial(); }

    void updateLink();
    void processAlone(const wave::Block& in, int numSamples);
    void processLinked(const wave::Block& in, int numSamples);

    BiquadFilter* partner = nullptr;
    LinkMode linkMode = LinkMode::alone;
    std::optional<std::uint32_t> resultSerial; ///< The block for which this node or its partner last ran the processor.
};
