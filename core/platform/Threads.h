#pragma once

#include <cstdint>

/// Never 0, so 0 can stand for "no thread".
using ThreadId = std::uint32_t;

/// Cheap enough for the audio thread.
ThreadId getCurrentThreadId();

void sleepMs(int milliseconds);
