#pragma once

// The extreme of `start` and exactly `count` samples. NaN samples are passed over.

float peakMagnitudeKernel(const float* samples, int count, float start);
float minMagnitudeKernel(const float* samples, int count, float start);

/// The same for signed values.
float maxValueKernel(const float* samples, int count, float start);
float minValueKernel(const float* samples, int count, float start);
