#include "dsp/levels/DBConverter.h"

#include "dsp/kernels/Float4.h"
#include "dsp/kernels/VectorKernels.h"

#include <array>

namespace {

using Kernel = void (*)(const float* in, float* out, int count);

Kernel kernelFor(DBConverter::Conversion conversion) {
    switch (conversion) {
    case DBConverter::Conversion::amplToDb:
        return vectorAmplToDb;
    case DBConverter::Conversion::dbToAmpl:
        return vectorDbToAmpl;
    case DBConverter::Conversion::dbToAmplGc:
        return vectorDbToAmplGc;
    default:
        return vectorAmplGcToDb;
    }
}

} // namespace

void DBConverter::process(const wave::Block& in, float* out, int numSamples, wave::Trigger /*trigger*/) {
    const Kernel convert = kernelFor(conversion);
    if (!in.isConstant)
        return convert(in.samples, out, numSamples);

    // The same kernel for one value, so the result does not depend on whether a block happens to be constant.
    std::array<float, simd::lanes> group{};
    convert(in.samples, group.data(), 1);
    deliverConstant(group[0], numSamples);
}
