#pragma once

/// A source whose data is read between `lock` and `unlock`. Unlocking gives up what was read.
class LockedSource {
public:
    virtual ~LockedSource() = default;

    virtual void lock() = 0;
    virtual void unlock() = 0;
};
