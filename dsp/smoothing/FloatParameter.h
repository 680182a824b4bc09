#pragma once

#include "core/object/Property.h"
#include "dsp/wave/Producer.h"

#include <algorithm>
#include <cstdint>

/// A control value that moves to each new setting along a straight line, one value per sample.
///
/// A ramp keeps its pace through blocks in which nobody renders it, and a value set after a discontinuity
/// takes effect at once. A value at rest costs nothing per sample. Audio thread only.
class FloatParameter : public ValueAssignable<float>, public wave::Component {
public:
    /// As a ramp time: choose it from the size of the jump.
    static constexpr float automaticRamp = -1.0f;

    /// A node that hands on the parameter's block without rendering it again while the value stands still.
    class Watcher {
    public:
        /// Whether the parameter's value was heard in the block that ended at the present position, rendered or not.
        virtual bool wasHeard() const = 0;
        /// The value is about to move, or has jumped.
        virtual void valueChanging() = 0;

    protected:
        ~Watcher() = default;
    };

    /// The range starts as [min(initial, 0), max(initial, 1)]. Without a buffer the parameter can be set and
    /// read, but rendered only by `renderInto`, until `allocateBuffer` is called.
    FloatParameter(wave::Environment& environment, float initial, wave::OwnBuffer ownBuffer = wave::OwnBuffer::yes);

    /// Takes over range, ramp settings and target; no ramp runs in the copy.
    FloatParameter(const FloatParameter& other);
    FloatParameter& operator=(const FloatParameter&) = delete;

    /// A positive period makes the value cyclic: ramps take the shorter way round.
    Property<float> period{0.0f};

    /// The automatic ramp of the smallest jump, and of a jump by 30 % of the range or more.
    Property<float> maxRampMs{150.0f};
    Property<float> minRampMs{20.0f};

    /// Ramps to `value`, clamped to the range; NaN becomes the minimum.
    void setValue(float value, float rampMs = automaticRamp);
    void assign(float value) override { setValue(value); }

    /// A target outside the new range jumps into it. Jumps are measured against the new width.
    void setRange(float minimum, float maximum);

    /// Measures jumps against `range` instead, until the next `setRange`.
    void setRampRange(float range) { range_ = range; }

    void finishRamp() { rampPosition = rampLength; }
    void allocateBuffer();

    /// Borrowed; a copy has none.
    void setWatcher(Watcher* newWatcher) { watcher = newWatcher; }

    float target() const { return target_; }
    float minimum() const { return minimum_; }
    float maximum() const { return maximum_; }
    float range() const { return range_; }
    bool isRamping() const { return rampPosition < rampLength; }

    /// Lets the ramp skip the samples that passed unrendered (all of it after a discontinuity), and notes that
    /// the next `numSamples` are about to be rendered. Once per block, before rendering.
    void catchUp(int numSamples) {
        const std::int64_t now = environment().position();
        if (isRamping()) {
            const std::int64_t left = rampLength - rampPosition;
            const std::int64_t passed = isSynchronised() ? now - syncPosition : left;
            rampPosition += static_cast<int>(std::clamp<std::int64_t>(passed, 0, left));
        }
        syncPosition = now + numSamples;
    }

    /// The next `numSamples` values, in the parameter's own buffer. Does not catch up.
    wave::Block renderBlock(int numSamples) {
        if (!isRamping() && constantFilled >= numSamples)
            return {buffer.data(), true};
        return refillBuffer(numSamples);
    }

    /// Writes exactly the next `numSamples` values to `out`.
    void renderInto(float* out, int numSamples);

    /// Renders as a graph node does: catches up first.
    wave::Block pull(int numSamples) {
        catchUp(numSamples);
        return renderBlock(numSamples);
    }

private:
    bool isSynchronised() const { return syncPosition > environment().discontinuityMark(); }
    float clamped(float value) const;
    float rampValue() const;
    float automaticRampMs(float jump) const;
    wave::Block refillBuffer(int numSamples);

    wave::BlockStorage buffer;
    Watcher* watcher = nullptr;
    std::int64_t syncPosition = 0; ///< Where the parameter was last set, or the end of the block last rendered.
    int rampPosition = 0;
    int rampLength = 0;
    int constantFilled = 0; ///< Leading samples of the buffer that already hold the target.
    float rampStart;
    float rampIncrement = 0.0f;
    float target_;
    float minimum_;
    float maximum_;
    float range_;
};
