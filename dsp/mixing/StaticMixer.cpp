#include "dsp/mixing/StaticMixer.h"

#include "dsp/kernels/Float4.h"
#include "dsp/mixing/BlockSum.h"

#include <array>

void StaticMixer::produce(float* out, int numSamples, wave::Trigger /*trigger*/) {
    bool allConstant = true;
    for (const Input& each : inputs)
        if (each.producer && !each.producer->pullBlock(numSamples).isConstant)
            allConstant = false;

    // One group stands for a constant sum. It is kept out of the own buffer, which may hold the value already.
    std::array<float, simd::lanes> group{};
    BlockSum sum = allConstant ? BlockSum{group.data(), 1} : BlockSum{out, numSamples};
    for (const Input& each : inputs)
        if (each.producer)
            sum.add(each.producer->current(), each.gain);

    const float* result = sum.result(environment().silence()).samples;
    if (result == group.data())
        deliverConstant(group[0], numSamples);
    else
        deliver({result, allConstant});
}
