#pragma once

#include "dsp/metering/LevelSource.h"

/// The more extreme of two level sources, by the first one's detection: a stereo pair as one meter.
class CombinedLevelSource : public LevelSource {
public:
    /// Both are borrowed; `second` may be null.
    explicit CombinedLevelSource(LevelSource& first, LevelSource* second = nullptr) : first(&first), second(second) {}

    LevelSource* first;
    LevelSource* second;

    Detection detection() const override { return first->detection(); }
    float level(int index) override;
    void reset() override;
};
