#pragma once

#include "dsp/metering/SpectrumSource.h"

#include <vector>

class BinaryDataReader;

/// The editor's copy of a processor's spectrum, filled from the real-time stream on the user-interface thread.
/// A damaged piece fails the reader, gives false and leaves the proxy as it was.
///
/// Until it is unlocked, it keeps the peak of all frames of one size, so a slow reader misses nothing.
class SpectrumSourceProxy : public SpectrumSource {
public:
    void lock() override {}
    void unlock() override { consumed = true; }
    const float* data() const override { return frame.empty() ? nullptr : frame.data(); }
    int size() const override { return static_cast<int>(frame.size()); }
    int value() const override { return value_; }

    /// A piece without values leaves the frame as it is.
    bool read(BinaryDataReader& reader);

private:
    bool consumed = false;
    std::vector<float> scratch;
    std::vector<float> frame;
    int value_ = 0;
};
