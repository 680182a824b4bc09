#pragma once

#include <atomic>
#include <cstdint>

// Two process-wide choices that the plug-in's settings make and the toolkit reads when it opens a window. They live
// here because neither of those layers knows the other.

/// 0 draws with GDI, anything else with OpenGL: the settings store it, so its numbers never change.
using GraphicsAccelerationMode = std::int32_t;

namespace graphicsMode {
inline constexpr GraphicsAccelerationMode gdi = 0;
/// The low four bits choose the frame rate. Any code not listed here gives 60 frames a second.
inline constexpr GraphicsAccelerationMode rateBits = 0x0F;
inline constexpr GraphicsAccelerationMode openGl60Hz = 1;
inline constexpr GraphicsAccelerationMode openGl30Hz = 2;
inline constexpr GraphicsAccelerationMode openGl20Hz = 3;
/// Admits a graphics vendor that is otherwise refused.
inline constexpr GraphicsAccelerationMode anyVendorBit = 0x10;
} // namespace graphicsMode

namespace gui {

inline std::atomic<GraphicsAccelerationMode> graphicsAccelerationMode{graphicsMode::openGl60Hz};

/// 0 follows the monitor.
inline std::atomic<float> forcedBackingScale{0.0f};

} // namespace gui
