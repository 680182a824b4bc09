#pragma once

/// False for NaN, and for a rate so far from any audio's that the host cannot mean it. Delay lines grow with the rate.
constexpr bool isUsableSampleRate(double rate) {
    constexpr double lowestHz = 100.0;
    constexpr double highestHz = 4.0e6;
    return rate >= lowestHz && rate <= highestHz;
}
