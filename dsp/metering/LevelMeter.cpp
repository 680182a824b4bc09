/*
 * Carries the extremes of a signal from the audio thread to a display's reader. `measure` pulls
 * and scans a block and `publish` merges the result into the shared word, which `level` empties
 * and hands to the ballistics through `apply`. Settings take a second path: `recompute` stores
 * them and then raises a request, and `followRequests` fetches them before the reader uses its
 * ballistics. Times are counted in measured samples, so the sample count and the rate must both
 * include the oversampling factor.
 */
#include "dsp/metering/LevelMeter.h"

#include "dsp/kernels/ScanKernels.h"
#include "dsp/math/Decibels.h"
#include "dsp/sr/ConverterStyleBase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace {

/// Counts stop here while nobody reads, which is long after any hold or fall has run its course.
constexpr int mostSamples = 1 << 30;

// The limit is applied before the cast, since converting a float beyond the range of `int` is
// undefined. Negative values and NaN give 0.
int wholeSamples(float samples) {
    return samples > 0.0f ? static_cast<int>(std::min<float>(samples, mostSamples)) : 0;
}

} // namespace

// Pulling this node is what makes the meter measure; its own output is silence.
void LevelMeter::Probe::produce(float* /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    meter.measure(numSamples);
    deliver(environment().silence());
}

LevelMeter::LevelMeter(wave::Environment& environment) : probe(environment, *this) {
    static_assert(sizeof(Measured) == sizeof(std::uint64_t));
    environment.addResettable(probe);
    probe.setOutputOrder(wave::Producer::meterOrder);
    // Must come before `reset`, which takes up the settings published here. The other way round,
    // `reset` would find no request and release the ballistics with default settings.
    restart();
    LevelMeter::reset();
}

void LevelMeter::setInput(wave::Producer* producer) {
    // Setting the same producer again keeps the readings.
    if (std::exchange(input_, producer) != producer)
        restart();
}

void LevelMeter::setInterpolator(sr::ConverterStyleBase& style, sr::ConverterBase& converter) {
    converterStyle = &style;
    interpolator = &converter;
    // Sized for the largest block at the largest factor, so that measuring need not allocate.
    scratch.resize(probe.environment().maxBlockSize() * style.maxFactor());
    recompute(settingsRequest);
}

void LevelMeter::restart() {
    latestExtreme_.reset();
    // A zero word has a count of 0, so an extreme that was not yet read is dropped.
    published.store(0);
    recompute(restartRequest);
}

void LevelMeter::propertyChanged(AbstractProperty& property) {
    // Readings taken with another detection or domain can't be compared with new ones. A new range
    // merely clamps them, and the rest leaves them alone.
    if (isOneOf(property, detection_, inputDomain, outputDomain))
        restart();
    else
        recompute(isOneOf(property, floor, ceiling) ? clampRequest : settingsRequest);
}

int LevelMeter::oversamplingFactor() const {
    return oversampled && converterStyle ? std::max(converterStyle->currentFactor(), 1) : 1;
}

void LevelMeter::recompute(unsigned request) {
    measuredFactor = oversamplingFactor();
    followsFactor = oversampled && converterStyle;
    highestCounts = detection_ == Detection::highest;
    // The sign of an amplitude means nothing once it becomes decibels or power. From amplitude to
    // amplitude it is kept.
    const bool ignoresSign = inputDomain == LevelDomain::amplitude && outputDomain != LevelDomain::amplitude;
    scan = highestCounts ? (ignoresSign ? peakMagnitudeKernel : maxValueKernel)
                         : (ignoresSign ? minMagnitudeKernel : minValueKernel);

    // At 48 kHz and factor 4 the rate is 192000, so a hold of 2 s is 384000 samples, matching the
    // multiplied counts that `measure` publishes.
    const float rate = probe.environment().sampleRate() * static_cast<float>(measuredFactor);
    const float fallSign = highestCounts ? -1.0f : 1.0f;
    // When not latching, the level is infinity, which no value exceeds.
    const bool latches = latchOverloads && highestCounts && ceiling > 0.0f;

    Settings next{.ballistics{.detection = detection_,
                              .floor = floor,
                              .ceiling = ceiling,
                              .fallPerSample{fallSign * fastFallRate / rate, fallSign * peakFallRate / rate},
                              .holdSamples{wholeSamples(rate * fastHoldSeconds), wholeSamples(rate * peakHoldSeconds)},
                              .longestUpdate = wholeSamples(probe.environment().sampleRate()),
                              .latchLevel = latches ? 0.0f : std::numeric_limits<float>::infinity()},
                  .inputDomain = inputDomain,
                  .outputDomain = outputDomain,
                  .samplesPerMs = rate * 0.001f,
                  .idleTimeoutMs = idleTimeoutMs};
    // Brings the rest level into the input domain, where it starts the scan. A rest of -90 dB is
    // an amplitude of about 3.16e-5, or a power of 1e-9, hence the doubling.
    restInput = next.ballistics.rest();
    if (next.convertsToDecibels())
        restInput = dbToGain(inputDomain == LevelDomain::power ? 2.0f * restInput : restInput);
    next.restInput = restInput;

    const auto words = std::bit_cast<SettingsWords>(next);
    for (std::size_t i = 0; i < words.size(); ++i)
        sharedSettings[i].store(words[i], std::memory_order_relaxed);
    sharedDetection.store(detection_, std::memory_order_relaxed);
    // Comes last and with release order: a reader that sees the bit also sees the words stored
    // above. Or-ing keeps an earlier request that is still waiting.
    requests.fetch_or(request, std::memory_order_release);
}

void LevelMeter::measureAll(std::span<LevelMeter* const> meters, int numSamples) {
    for (LevelMeter* meter : meters)
        meter->measure(numSamples);
}

// Inlined into the group's loop, which calls it for every meter in every block.
[[gnu::always_inline]] inline void LevelMeter::measure(int numSamples) {
    if (!input_ || numSamples < 1)
        return;
    // The converter style can change its factor without a property change, so it is compared for
    // every block. Otherwise hold and fall times would be off.
    if (followsFactor && oversamplingFactor() != measuredFactor)
        recompute(settingsRequest);

    wave::Block block = input_->pullBlock(numSamples);
    // If the interpolator gives false, the plain samples are scanned with their plain count.
    if (measuredFactor > 1 && interpolator->process(block.samples, scratch.data(), numSamples)) {
        block = {scratch.data(), false};
        numSamples *= measuredFactor;
    }

    // One sample stands for a constant block. A block that doesn't get past the rest level returns
    // exactly `restInput`, which `apply` recognises by equality.
    const float extreme = scan(block.samples, block.isConstant ? 1 : numSamples, restInput);
    latestExtreme_ = extreme;
    publish({extreme, numSamples});
}

// With `highest`, an untaken 0.5 over 512 samples and a new 0.3 over 512 become 0.5 over 1024. A
// failed exchange reloads `untaken`, so the merge starts again from the word as it is now.
[[gnu::always_inline]] inline void LevelMeter::publish(Measured block) {
    const auto mergedWith = [&](Measured untaken) {
        if (untaken.numSamples == 0)
            return block;
        const auto [lowest, highest] = std::minmax(block.value, untaken.value);
        return Measured{highestCounts ? highest : lowest, std::min(untaken.numSamples + block.numSamples, mostSamples)};
    };

    // The exchange fails only when the reader has just taken the word.
    std::uint64_t untaken = published.load(std::memory_order_relaxed);
    while (!published.compare_exchange_weak(
        untaken, std::bit_cast<std::uint64_t>(mergedWith(std::bit_cast<Measured>(untaken))))) {
    }
}

// Reads the shared copy, because `detection_` belongs to the audio thread.
LevelSource::Detection LevelMeter::detection() const {
    return sharedDetection.load(std::memory_order_relaxed);
}

float LevelMeter::level(int index) {
    // Goes first, so that the word taken next is converted and applied with the newest settings.
    followRequests();
    // Taking the word empties it. When all three readings are asked for in a row, the first call
    // usually applies the audio, and the others find nothing and return the current state.
    if (const auto taken = std::bit_cast<Measured>(published.exchange(0)); taken.numSamples > 0) {
        apply(taken.value, taken.numSamples);
        idle = false;
    } else {
        fallByTheClock();
    }
    return ballistics.reading(index);
}

void LevelMeter::reset() {
    followRequests();
    ballistics.release();
}

void LevelMeter::followRequests() {
    // Pairs with the release in `recompute`. The bits are cleared before the words are copied, so
    // a change during the copy leaves a new request for the next call.
    const unsigned pending = requests.exchange(0, std::memory_order_acquire);
    if (pending == 0)
        return;

    SettingsWords words{};
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = sharedSettings[i].load(std::memory_order_relaxed);
    settings = std::bit_cast<Settings>(words);
    // The settings must be in place before a restart or a clamp, which both work from them.
    ballistics.settings = settings.ballistics;
    if (pending & restartRequest)
        ballistics.restart();
    if (pending & clampRequest)
        ballistics.clampReadings();
}

void LevelMeter::fallByTheClock() {
    const auto elapsedMs = static_cast<float>(timer.getElapsed());
    // The first fall waits for the timeout. After that, steps of at least 1 ms suffice, and
    // shorter ones add up because just `apply` restarts the timer. With a timeout of 100 ms at 48
    // kHz, a call after 120 ms falls by 5760 samples and one 16 ms later by 768.
    if (elapsedMs <= settings.idleTimeoutMs && !(idle && elapsedMs >= 1.0f))
        return;
    if (!ballistics.isAtRest())
        apply(settings.restInput, wholeSamples(settings.samplesPerMs * elapsedMs));
    idle = true;
}

// The root of a power is an amplitude, so `gainToDb` fits both: a power of 0.01 becomes 0.1, which
// is -20 dB.
void LevelMeter::apply(float value, std::int64_t numSamples) {
    // Converted back, the rest level would be off by a rounding error, and the meter never quite at rest.
    if (value == settings.restInput)
        value = settings.ballistics.rest();
    else if (settings.convertsToDecibels())
        value = gainToDb(settings.inputDomain == LevelDomain::power ? std::sqrt(value) : value);
    ballistics.update(value, numSamples);
    timer.restart();
}
