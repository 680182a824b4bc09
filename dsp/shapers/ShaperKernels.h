#pragma once

// The curves of `WaveShaper` with power 1 and bias 1, four samples at a time. They read and write
// up to three samples past `count`, and may run in place.

void vectorClipArcTanFast(const float* in, float* out, int count);
void vectorClipDivAbsFast(const float* in, float* out, int count);
void vectorClipSineFast(const float* in, float* out, int count);
void vectorClipPolynomeOrder2Fast(const float* in, float* out, int count);
void vectorClipPolynomeOrder3Fast(const float* in, float* out, int count);
void vectorClipTubeFast(const float* in, float* out, int count);
void vectorClipRectifyFast(const float* in, float* out, int count);

/// The tube curve: flat below `floorEnd`, a steep bend up to `bendEnd`, a parabola through the
/// origin up to its vertex at `ceilingStart`, and flat again. The pieces meet without a jump.
namespace tube {

inline constexpr float floorEnd = -1.754818f;
inline constexpr float bendEnd = -0.08905f;
inline constexpr float ceilingStart = 0.320018f;
inline constexpr float floorLevel = -1.175451f;
inline constexpr float ceilingLevel = 0.62993276f;

template <typename Value>
Value bend(Value x) {
    const Value t = x + 0.032847f;
    const Value square = (t + 1.0f) * (t + 1.0f);
    const Value fourth = square * square;
    return (fourth * fourth * fourth - 1.0f) * 0.75f + t * 0.25f - 0.01f;
}

template <typename Value>
Value parabola(Value x) {
    return x * (3.9375f - x * 6.153f);
}

} // namespace tube
