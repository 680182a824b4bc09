#pragma once

#include "benchmarks/Workload.h"

/// The stereo processor at its defaults in every style: as it is ("Classic"), with 4x oversampling ("Classic/4x")
/// and in blocks of 32 frames ("Classic/32").
std::vector<NamedWorkload> gateWorkloads();
