#pragma once

#include <atomic>
#include <cstdint>

// Two process-wide choices that the plug-in's settings make and the toolkit reads when it opens a window. They live
// here because neither of those layers knows the other.

/// 0 draws with GDI, anything else with OpenGL. The low four bits choose 60, 30 or 20 frames a second (1, 2, 3), and
/// bit 0x10 admits a graphics vendor that is otherwise refused.
using GraphicsAccelerationMode = std::int32_t;

namespace gui {

inline std::atomic<GraphicsAccelerationMode> graphicsAccelerationMode{1};

/// 0 follows the monitor.
inline std::atomic<float> forcedBackingScale{0.0f};

} // namespace gui
