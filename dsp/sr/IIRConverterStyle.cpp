#include "dsp/sr/IIRConverterStyle.h"

#include "dsp/sr/IIRConverter.h"
#include "dsp/wave/SubEnvironment.h"

#include <algorithm>
#include <numbers>

namespace sr {

namespace {

// The limits lie 1 Hz above the usual rates, for hosts that report them a little off.
constexpr float highestStageRate = 384001.0f;

/// The design for stages that double to at most `upToRate`. Its pass band ends at `edge` of that doubled rate.
struct StageRule {
    float upToRate;
    int order;
    double edge;
};

// Above 96 kHz there is room for a wide transition, and so for a low order.
constexpr std::array<StageRule, 3> eightfoldRules{
    {{88201.0f, 13, 0.237}, {96001.0f, 11, 0.222}, {highestStageRate, 7, 0.165}}};
constexpr std::array<StageRule, 2> fourfoldRules{{{96001.0f, 13, 0.22}, {highestStageRate, 7, 0.165}}};

/// The stage that doubles to `rate`; empty where no rule reaches that high.
EllipticHalfband designStage(std::span<const StageRule> rules, float rate) {
    const auto rule = std::ranges::find_if(rules, [rate](const StageRule& r) { return rate <= r.upToRate; });
    return rule != rules.end() ? EllipticHalfband{rule->order, 2.0 * std::numbers::pi * rule->edge}
                               : EllipticHalfband{};
}

void designStages(std::span<EllipticHalfband> stages, std::span<const StageRule> rules, float rate) {
    for (EllipticHalfband& stage : stages) {
        rate *= 2.0f;
        stage = designStage(rules, rate);
    }
}

struct LatencyRule {
    float upToRate;
    int twofold;
    int higher;
};

constexpr std::array<LatencyRule, 3> latencyRules{{{48001.0f, 3, 4}, {96001.0f, 2, 3}, {192001.0f, 2, 2}}};

} // namespace

IIRConverterStyle::IIRConverterStyle(wave::Environment& environment, int ownFactor, const wave::SubEnvironment* linked)
    : ConverterStyleBase(environment), ownFactor(ownFactor), linked(linked) {}

std::unique_ptr<ConverterBase> IIRConverterStyle::createDecimator() {
    return std::make_unique<IIRDecimator>(*this);
}

std::unique_ptr<ConverterBase> IIRConverterStyle::createInterpolator() {
    return std::make_unique<IIRInterpolator>(*this);
}

int IIRConverterStyle::latency(int factor) const {
    if (factor != 2 && factor != 4 && factor != maxFactor())
        return 0;
    for (const LatencyRule& rule : latencyRules) {
        if (environment().sampleRate() <= rule.upToRate)
            return factor == 2 ? rule.twofold : rule.higher;
    }
    return 0;
}

int IIRConverterStyle::currentFactor() {
    return 1 << update().size();
}

std::span<const EllipticHalfband> IIRConverterStyle::update() {
    if (designedRate != environment().sampleRate())
        design();

    const int requested = std::min(linked != nullptr ? linked->factor() : ownFactor, maxFactor());
    std::size_t count = 0;
    for (int factor = 2; factor <= requested && static_cast<float>(factor) * designedRate <= highestStageRate;
         factor *= 2)
        ++count;
    if (count == eightfoldStages.size())
        return eightfoldStages;
    return std::span{fourfoldStages}.first(count);
}

void IIRConverterStyle::design() {
    designedRate = environment().sampleRate();
    designStages(eightfoldStages, eightfoldRules, designedRate);
    designStages(fourfoldStages, fourfoldRules, designedRate);
}

} // namespace sr
