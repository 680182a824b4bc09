/*
 * Pairs six gate styles with three variants and hands out one named factory per pair. A processor
 * is built only when a factory is called, and then receives the signal through `process`.
 */
#include "benchmarks/GateWorkloads.h"

#include "product/NoctaProcessor.h"

namespace {

struct Variant {
    const char* suffix;
    int log2Oversampling;
    int blockFrames;
};

constexpr Variant variants[] = {
    {"", 0, Workload::usualBlockFrames}, {"/4x", 2, Workload::usualBlockFrames}, {"/32", 0, 32}};

class GateWorkload final : public Workload {
public:
    GateWorkload(const std::string& style, const Variant& variant) : Workload(variant.blockFrames) {
        gate.setSampleRate(sampleRate);
        gate.style.setValue(gate.style.textToValue(style).value(), ChangeFlags::fromHost);
        // The setting is a base-2 logarithm: 2 gives 4x, 0 leaves the rate alone.
        gate.oversampling.setValue(static_cast<float>(variant.log2Oversampling), ChangeFlags::fromHost);
    }

private:
    void process(const Inputs& inputs, const Outputs& outputs, int numFrames) override {
        // The two entries without an initializer become null pointers.
        const std::array<const float*, 4> withSilentSideChain{inputs[0], inputs[1]};
        gate.process(withSilentSideChain, outputs, numFrames);
    }

    NoctaProcessor gate{numChannels};
};

} // namespace

std::vector<NamedWorkload> gateWorkloads() {
    std::vector<NamedWorkload> workloads;
    for (const std::string style : {"Classic", "Clean", "Vocal", "Guitar", "Upward", "Ducking"}) {
        // The lambda copies both loop variables, so the factories stay valid after the loops end.
        for (const Variant& variant : variants)
            workloads.push_back(
                {style + variant.suffix, [=] { return std::make_unique<GateWorkload>(style, variant); }});
    }
    return workloads;
}
