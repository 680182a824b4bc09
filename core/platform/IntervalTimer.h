#pragma once

#include <cstdint>

/// The system's millisecond counter. It wraps after about 49 days.
std::uint32_t getMillisecondCounter();

/// A millisecond stopwatch that starts when it is made. It stays right across the counter's wrap.
class IntervalTimer {
public:
    std::uint32_t getElapsed() const { return getMillisecondCounter() - start; }
    void restart() { start = getMillisecondCounter(); }

private:
    std::uint32_t start = getMillisecondCounter();
};
