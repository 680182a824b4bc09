// The built module played as a user plays it: a held note or a drum loop goes on while the host automates every
// control, the editor undoes and compares, and presets load. `scripts/play` plays it for long.
//
// Each change is judged by the output's settled states just before it and once it has settled again. The output
// fails where no gain law at those settings explains it: a click, a run of exact zeros, or a dip below both states.
//
// The seed fixes everything that is played and done, so a failure plays again the same way.

#include "tests/hosts/windows/Sandbox.h"

#include "core/settings/SettingSerializer.h"
#include "core/text/NumberText.h"
#include "tools/host/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <numbers>
#include <random>
#include <sstream>

namespace {

using Api = HostedPlugin::Api;

constexpr int numVisibleParameters = 35;
constexpr const char* styleNames[] = {"Classic", "Clean", "Vocal", "Guitar", "Upward", "Ducking"};
constexpr int numStyles = std::ssize(styleNames);

// The sounds
constexpr double toneHz = 220;
constexpr float toneAmplitude = 0.25f; // -12 dBFS
constexpr double beatSeconds = 0.125;
constexpr float bedAmplitude = 0.005f; // -46 dBFS under the drums, so that a passing output is never exactly 0
constexpr float sideChainShare = 0.5f; // of the main input, on the side-chain pins

// The verdicts
constexpr double settledWindowPeriods = 7;    ///< Of the tone, for a settled level.
constexpr double dipWindowPeriods = 2;        ///< Of the tone, for the level while it changes.
constexpr double drumWindowSeconds = 0.25;    ///< Two hits, for telling whether the drums pass.
constexpr double settledToleranceDb = 0.3;    ///< Between two windows in a row, for a settled level.
constexpr double shortestHoldSeconds = 0.3;   ///< After each change.
constexpr double longestHoldSeconds = 7;      ///< For the slowest release to settle.
constexpr double silentLevel = 1e-6;          ///< RMS. A state below it may be silent.
constexpr int longestZeroRun = 4;             ///< Exact zeros in a row that a passing sound may have.
constexpr double latencyFadeSeconds = 0.005;  ///< That the processed sound takes to fade out for a change of latency.
constexpr double entrySeconds = 0.007;        ///< That the detection fades in and plays whole after a new rate.
constexpr double clickMargin = 4;             ///< Over the largest curvature that the gain law explains.
constexpr double attackTimeConstants = 3;     ///< That an envelope may cover in its attack time.
constexpr double shortestFadeSeconds = 0.001; ///< That a change of latency may take to fade out or in.
constexpr double dipDb = 3;                   ///< Below the lower settled level.
constexpr double fadeDipSeconds = 0.02;       ///< That a change of latency may take to fade out and in again.
constexpr double recoveredDb = 1;             ///< From the settled level, for the recovery time.

int environmentNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text ? parseInt(text).value_or(fallback) : fallback;
}

const char* apiName(Api api) {
    return api == Api::vst2 ? "VST 2" : "VST 3";
}

double toDb(double level) {
    return 20 * std::log10(std::max(level, 1e-12));
}

/// Seconds from a parameter's text, such as "0.100 ms" or "1.50 s".
double secondsFromText(const std::string& text) {
    const double number = std::strtod(text.c_str(), nullptr);
    return text.find("ms") != std::string::npos ? number / 1000 : number;
}

class Dice {
public:
    explicit Dice(unsigned seed) : engine(seed) {}

    int below(std::size_t limit) { return static_cast<int>(engine() % limit); }
    template <typename Container>
    void shuffle(Container& items) {
        std::shuffle(items.begin(), items.end(), engine);
    }

private:
    std::minstd_rand engine;
};

enum class Sound { tone, drums };

/// Made sample by sample, the same on each channel, so that any stretch can be heard again.
class Source {
public:
    Source(Sound sound, double sampleRate) : sound(sound), sampleRate(sampleRate) {}

    float at(std::int64_t frame) const {
        const double seconds = static_cast<double>(frame) / sampleRate;
        if (sound == Sound::tone)
            return toneAmplitude * static_cast<float>(std::sin(2 * std::numbers::pi * toneHz * seconds));
        // A kick and a tom in turn, over a quiet bed.
        struct Drum {
            double hz;
            double amplitude;
            double decaySeconds;
        };
        constexpr Drum kit[] = {{55, 0.7, 0.06}, {150, 0.4, 0.045}};
        const auto beat = static_cast<std::int64_t>(seconds / beatSeconds);
        const double age = seconds - static_cast<double>(beat) * beatSeconds;
        const Drum& drum = kit[beat % 2];
        const double hit = drum.amplitude * std::exp(-age / drum.decaySeconds) *
                           std::sin(2 * std::numbers::pi * drum.hz * age * (1 + 0.5 * std::exp(-age / 0.01)));
        return static_cast<float>(hit + bedAmplitude * std::sin(2 * std::numbers::pi * 110 * seconds));
    }

    /// Whether a hit begins at this frame.
    bool isOnset(std::int64_t frame) const {
        const double beats = static_cast<double>(frame) / sampleRate / beatSeconds;
        return sound == Sound::drums && beats - std::floor(beats) < 1.0 / sampleRate / beatSeconds;
    }

    Sound sound;
    double sampleRate;
};

struct Hosting {
    Api api;
    double sampleRate;
    int blockFrames;
    Sound sound;

    std::string describe() const {
        std::ostringstream text;
        text << apiName(api) << ", " << sampleRate << " Hz, blocks of " << blockFrames << ", "
             << (sound == Sound::tone ? "a held tone" : "drums");
        return text.str();
    }
};

/// One change as it was played: when it was asked for and when it had settled, and the times that bound how fast
/// the gain may move meanwhile.
struct Change {
    std::string what;
    std::int64_t frame = 0;    ///< Where the change was asked for, from the start of the recording.
    std::int64_t endFrame = 0; ///< Once it has settled.
    int blockOffset = 0;
    int latencyBefore = 0;
    int latencyAfter = 0;
    bool rerates = false;      ///< Whether the oversampling changed.
    double attackSeconds = 0;  ///< The shorter of those before and after.
    double releaseSeconds = 0; ///< The same.
    double longestAttackSeconds = 0;
    bool settled = true;
    std::vector<std::int64_t> actions; ///< Frames, from the start of the recording, at which each step took effect.
};

/// One instance, its editor and what it played.
class Performance {
public:
    Performance(const Hosting& hosting, unsigned seed)
        : setup(hosting), source(hosting.sound, hosting.sampleRate), dice(seed), plugin(Sandbox::load(hosting.api)) {
        for (int index = 0; index < numVisibleParameters; ++index)
            defaults.push_back(plugin->getParameter(index));
        styleIndex = index("Style");
        styleCompanion = plugin->findParameter("Ex Style");
        for (const char* style : styleNames) {
            plugin->setByName("Style", style);
            styleValues.emplace_back(plugin->getParameter(styleIndex),
                                     styleCompanion ? plugin->getParameter(*styleCompanion) : 0.0f);
        }
        restoreDefaults();
        firstState = plugin->saveState();

        plugin->start(setup.sampleRate, setup.blockFrames);
        in.assign(plugin->numInputs(), std::vector<float>(setup.blockFrames));
        out.assign(plugin->numOutputs(), std::vector<float>(setup.blockFrames));
        for (auto& channel : in)
            inputs.push_back(channel.data());
        for (auto& channel : out)
            outputs.push_back(channel.data());
        recording.resize(out.size());

        // Another state to restore, far from the first. A VST 3 component hears of the values in its next block.
        for (const auto& [name, text] : {std::pair{"Threshold", "-40 dB"},
                                         {"Style", "Guitar"},
                                         {"Oversampling", "2x"},
                                         {"Release", "40 ms"},
                                         {"Range", "20 dB"}})
            plugin->setByName(name, text);
        playBlock();
        otherState = plugin->saveState();
        restoreDefaults();
        playBlock();
    }

    ~Performance() {
        window.reset();
        plugin->stop();
    }

    const Hosting setup;
    const Source source;
    Dice dice;
    const std::unique_ptr<HostedPlugin> plugin;
    std::unique_ptr<EditorWindow> window;
    std::vector<float> defaults;
    std::string firstState;
    std::string otherState;

    int index(const std::string& name) const { return plugin->findParameter(name).value(); }
    double frames(double seconds) const { return seconds * setup.sampleRate; }

    /// With the next block, at the change's own offset in it.
    void automate(int parameter, float value) {
        noteAction();
        plugin->setParameter(parameter, value, offset);
    }
    void automate(const std::string& name, float value) { automate(index(name), value); }
    void setStyle(int style) {
        automate(styleIndex, styleValues[style].first);
        if (styleCompanion)
            automate(*styleCompanion, styleValues[style].second);
    }

    void restoreDefaults() {
        for (int parameter = 0; parameter < numVisibleParameters; ++parameter)
            plugin->setParameter(parameter, defaults[parameter], 0);
    }

    void openEditor() {
        if (!window)
            window = std::make_unique<EditorWindow>(*plugin);
    }

    /// In whole blocks, which the recording keeps.
    void play(double seconds) {
        const auto wanted = static_cast<std::int64_t>(frames(seconds));
        for (std::int64_t played = 0; played < wanted; played += setup.blockFrames)
            playBlock();
    }

    void playBlock(std::span<const HostedPlugin::MidiMessage> midi = {}) {
        for (int i = 0; i < setup.blockFrames; ++i) {
            const float sample = source.at(position + i);
            for (std::size_t channel = 0; channel < in.size(); ++channel)
                in[channel][i] = channel < out.size() ? sample : sideChainShare * sample;
        }
        {
            const Sandbox::AudioScope audioThread;
            plugin->process(inputs, outputs, setup.blockFrames, midi);
        }
        for (std::size_t channel = 0; channel < out.size(); ++channel)
            recording[channel].insert(recording[channel].end(), out[channel].begin(), out[channel].end());
        position += setup.blockFrames;
        dispatchMessages();
        plugin->idle();
        offset = 0;
    }

    /// Where the next block, at the change's offset, carries something that the user or the host did.
    void noteAction() {
        if (const std::int64_t frame = recorded() + offset; actions.empty() || actions.back() != frame)
            actions.push_back(frame);
    }
    std::vector<std::int64_t> takeActions() { return std::exchange(actions, {}); }

    std::vector<float> values() const {
        std::vector<float> all;
        all.reserve(numVisibleParameters);
        for (int parameter = 0; parameter < numVisibleParameters; ++parameter)
            all.push_back(plugin->getParameter(parameter));
        return all;
    }

    /// Starts a recording from here.
    void forget() {
        for (auto& channel : recording)
            channel.clear();
        recordingStart = position;
    }

    std::int64_t recorded() const { return position - recordingStart; }
    std::int64_t playedFrames() const { return position; }
    float inputAt(std::int64_t recordedFrame) const { return source.at(recordingStart + recordedFrame); }
    bool isOnset(std::int64_t recordedFrame) const { return source.isOnset(recordingStart + recordedFrame); }

    double secondsOf(const char* name) const { return secondsFromText(plugin->parameterText(index(name))); }

    /// Where the next change takes effect: VST 3 takes automation at any frame of a block, VST 2 at its start.
    void chooseOffset(bool automated) {
        offset = automated && setup.api == Api::vst3 ? dice.below(setup.blockFrames) : 0;
    }
    int currentOffset() const { return offset; }

    Channels recording;

private:
    int styleIndex = 0;
    std::optional<int> styleCompanion;
    std::vector<std::pair<float, float>> styleValues;

    Channels in;
    Channels out;
    std::vector<float*> inputs;
    std::vector<float*> outputs;
    std::int64_t position = 0;
    std::int64_t recordingStart = 0;
    int offset = 0;
    std::vector<std::int64_t> actions;
};

// Measures

double rms(const std::vector<float>& samples, std::int64_t from, std::int64_t to) {
    double sum = 0;
    for (std::int64_t i = std::max<std::int64_t>(from, 0); i < to; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

double curvatureAt(const std::vector<float>& samples, std::int64_t i) {
    return std::abs(static_cast<double>(samples[i]) - 2.0 * samples[i - 1] + samples[i - 2]);
}

double largestCurvature(const std::vector<float>& samples, std::int64_t from, std::int64_t to) {
    double largest = 0;
    for (std::int64_t i = std::max<std::int64_t>(from, 2); i < to; ++i)
        largest = std::max(largest, curvatureAt(samples, i));
    return largest;
}

/// The largest of the last `length` values pushed.
class SlidingMaximum {
public:
    explicit SlidingMaximum(std::int64_t length) : length(length) {}

    void push(double value) {
        while (!candidates.empty() && candidates.back().second <= value)
            candidates.pop_back();
        candidates.emplace_back(count++, value);
        if (candidates.front().first <= count - 1 - length)
            candidates.pop_front();
    }
    double get() const { return candidates.empty() ? 0.0 : candidates.front().second; }

private:
    std::int64_t length;
    std::int64_t count = 0;
    std::deque<std::pair<std::int64_t, double>> candidates;
};

struct ZeroRun {
    std::int64_t start = 0;
    std::int64_t length = 0;
};

ZeroRun longestZeroRunIn(const std::vector<float>& samples, std::int64_t from, std::int64_t to) {
    ZeroRun longest;
    for (std::int64_t i = from, run = 0; i < to; ++i) {
        run = samples[i] == 0.0f ? run + 1 : 0;
        if (run > longest.length)
            longest = {i - run + 1, run};
    }
    return longest;
}

/// A change, played and judged: what the user did, and the output's figures where they show a fault.
class Verdict {
public:
    Verdict(const Performance& performance, const Change& change) : performance(performance), change(change) {}

    /// The faults found, each on a line, or nothing. Outputs that fail alike are named together.
    std::string judge() {
        std::vector<std::string> found;
        for (std::size_t channel = 0; channel < performance.recording.size(); ++channel) {
            faults.str({});
            judgeChannel(static_cast<int>(channel));
            found.push_back(faults.str());
        }
        std::string lines;
        const bool alike = std::ranges::all_of(found, [&](const std::string& text) { return text == found[0]; });
        for (std::size_t channel = 0; channel < found.size(); ++channel) {
            std::istringstream text(found[channel]);
            for (std::string line; std::getline(text, line);)
                lines += describeChange(alike ? "outputs" : "output " + std::to_string(channel)) + line + "\n";
            if (alike)
                break;
        }
        return lines;
    }

    /// The figures of the first channel, to be printed whether or not they fail.
    std::string figures;

private:
    double seconds(double frames) const { return frames / performance.setup.sampleRate; }
    double ms(double frames) const { return 1000 * seconds(frames); }

    std::string describeChange(const std::string& outputs) const {
        std::ostringstream text;
        text << performance.setup.describe() << ": '" << change.what << "' at frame " << change.frame << " (offset "
             << change.blockOffset << " in its block), " << outputs << (change.settled ? "" : ", never settled")
             << ": ";
        return text.str();
    }

    /// What a new oversampling adds to the silence of a change of latency.
    std::int64_t entryFrames() const {
        return change.rerates ? change.latencyAfter + static_cast<std::int64_t>(performance.frames(entrySeconds)) : 0;
    }

    void judgeChannel(int channel) {
        const auto& y = performance.recording[channel];
        const bool tone = performance.setup.sound == Sound::tone;
        const double period = performance.setup.sampleRate / toneHz;
        const auto window = static_cast<std::int64_t>(
            std::round(tone ? settledWindowPeriods * period : drumWindowSeconds * performance.setup.sampleRate));
        const std::int64_t from = change.frame, to = change.endFrame;
        const double before = rms(y, from - window, from);
        const double after = rms(y, to - window, to);
        const bool passes = before > silentLevel && after > silentLevel;

        std::ostringstream measured;
        measured << "settled " << formatNumber(toDb(before), "%.1f") << " dB before, "
                 << formatNumber(toDb(after), "%.1f") << " dB after";
        if (change.latencyBefore != change.latencyAfter)
            measured << ", latency " << change.latencyBefore << " frames before, " << change.latencyAfter << " after";

        if (channel == 0)
            figures = measured.str();
        // A change of latency cannot keep the timing: the old sound fades out, the change is made at the start of
        // the next block, and the new path is heard once it has run for its latency. Between the two, the output is
        // silent. A new oversampling also has the detection hear the input enter its converters, fade in and play
        // whole for a while before the envelopes start where it has them, which takes no longer than the new latency
        // again.
        const std::int64_t allowedZeros =
            longestZeroRun + (change.latencyBefore != change.latencyAfter
                                  ? static_cast<std::int64_t>(performance.frames(latencyFadeSeconds)) +
                                        change.latencyAfter + performance.setup.blockFrames + entryFrames()
                                  : 0);
        const ZeroRun zeros = longestZeroRunIn(y, from, to);
        if (passes && zeros.length > allowedZeros)
            faults << zeros.length << " exact zeros in a row (" << formatNumber(ms(zeros.length), "%.1f")
                   << " ms) from " << formatNumber(ms(zeros.start - from), "%.1f")
                   << " ms after the change, where both states pass sound; " << measured.str() << "\n";

        const double fadeSlope =
            change.latencyBefore != change.latencyAfter ? 1 / performance.frames(shortestFadeSeconds) : 0;
        const double attackSlope = std::min(1.0, attackTimeConstants / performance.frames(change.attackSeconds));
        const double releaseSlope = std::min(1.0, 1 / performance.frames(change.releaseSeconds));
        if (tone)
            judgeToneClick(channel, y, before, after, window, fadeSlope, attackSlope, measured.str());
        else
            judgeDrumClick(channel, y, before, after, fadeSlope, attackSlope, releaseSlope, measured.str());
        if (tone && passes)
            judgeDip(channel, y, before, after, window, period, measured.str());
        if (channel == 0 && zeros.length > 0)
            figures += "; " + std::to_string(zeros.length) + " zeros in a row";
    }

    /// A held tone's curvature is that of its settled states, and what a change of gain between them adds: a change
    /// of Δg in the gain over τ frames bends the output by up to Δg·A/τ where it starts.
    void judgeToneClick(int channel, const std::vector<float>& y, double before, double after, std::int64_t window,
                        double fadeSlope, double attackSlope, const std::string& measured) {
        const std::int64_t from = change.frame, to = change.endFrame;
        const double omega = 2 * std::numbers::pi * toneHz / performance.setup.sampleRate;
        const double ownCurvature = toneAmplitude * 4 * std::pow(std::sin(omega / 2), 2);
        const double settledCurvature =
            std::max(largestCurvature(y, from - window, from), largestCurvature(y, to - window, to));
        const double amplitude = std::sqrt(2.0) * std::max(before, after);
        const double gainStep = std::sqrt(2.0) * std::abs(after - before);
        const double allowed =
            clickMargin * (settledCurvature + gainStep * attackSlope + amplitude * fadeSlope) + ownCurvature * 1e-3;

        std::int64_t worst = from;
        double largest = 0;
        for (std::int64_t i = std::max<std::int64_t>(from, 2); i < to; ++i) {
            if (const double curvature = curvatureAt(y, i); curvature > largest)
                std::tie(largest, worst) = std::pair(curvature, i);
        }
        if (channel == 0)
            figures += "; curvature " + formatNumber(largest / ownCurvature, "%.1f") + " times the tone's own";
        if (largest > allowed)
            faults << "a click " << formatNumber(ms(worst - from), "%.1f") << " ms after the change: a second "
                   << "difference of " << formatNumber(largest, "%.3g") << ", "
                   << formatNumber(largest / ownCurvature, "%.0f") << " times the tone's own largest and "
                   << formatNumber(largest / allowed, "%.1f") << " times what the gain law allows ("
                   << formatNumber(allowed / ownCurvature, "%.1f") << " times the tone's); " << measured << "\n";
    }

    /// Drums have no settled level, so the bound follows the input around each frame: its curvature, and a gain that
    /// may move at the attack's pace near a hit and at the release's elsewhere.
    void judgeDrumClick(int channel, const std::vector<float>& y, double before, double after, double fadeSlope,
                        double attackSlope, double releaseSlope, const std::string& measured) {
        const std::int64_t from = change.frame, to = change.endFrame;
        // The settled windows hold whole bars, so their ratio is that of the gains.
        double inputEnergy = 0;
        const auto window = static_cast<std::int64_t>(std::round(performance.frames(drumWindowSeconds)));
        for (std::int64_t i = from - window; i < from; ++i)
            inputEnergy += std::pow(performance.inputAt(i), 2);
        const double gainStep = std::abs(after - before) / std::sqrt(inputEnergy / static_cast<double>(window));
        const std::int64_t latency = std::max(change.latencyBefore, change.latencyAfter);
        const auto reach = static_cast<std::int64_t>(performance.frames(0.002));
        const auto attackReach =
            latency + reach + static_cast<std::int64_t>(performance.frames(10 * change.longestAttackSeconds + 0.01));
        // A gain may also open at the attack's pace where a step of the change restarts it.
        std::int64_t lastOnset = -attackReach - 1;
        for (std::int64_t i = std::max<std::int64_t>(from - attackReach, 0); i < from; ++i)
            lastOnset = performance.isOnset(i) ? i : lastOnset;
        auto nextAction = change.actions.begin();

        // The input that an output frame may have come from, at either latency, and the output around it.
        SlidingMaximum level(latency + 2 * reach + 1), inputCurvature(latency + 2 * reach + 1),
            outputLevel(2 * reach + 1);
        const auto input = [&](std::int64_t j) { return static_cast<double>(performance.inputAt(j)); };
        const auto feed = [&](std::int64_t j) {
            level.push(std::abs(input(j)));
            inputCurvature.push(std::abs(input(j) - 2 * input(j - 1) + input(j - 2)));
            outputLevel.push(j >= 0 && j < to ? std::abs(y[j]) : 0.0);
        };
        const std::int64_t first = std::max<std::int64_t>(from, 2);
        for (std::int64_t j = first - latency - 2 * reach; j < first + reach; ++j)
            feed(j);

        double worstRatio = 0;
        std::int64_t worst = from;
        double worstCurvature = 0;
        for (std::int64_t i = first; i < to; ++i) {
            feed(i + reach);
            lastOnset = performance.isOnset(i + reach) ? i + reach : lastOnset;
            for (; nextAction != change.actions.end() && *nextAction <= i + reach; ++nextAction)
                lastOnset = std::max(lastOnset, *nextAction);
            const double gain = outputLevel.get() / std::max(level.get(), 1e-9);
            const double slope = i - lastOnset <= attackReach ? attackSlope : releaseSlope;
            const double allowed =
                clickMargin * (gain * inputCurvature.get() + outputLevel.get() * (slope + fadeSlope) +
                               gainStep * level.get() * attackSlope) +
                1e-7;
            const double curvature = curvatureAt(y, i);
            if (curvature / allowed > worstRatio)
                std::tie(worstRatio, worst, worstCurvature) = std::tuple(curvature / allowed, i, curvature);
        }
        if (channel == 0)
            figures += "; curvature " + formatNumber(worstRatio, "%.2f") + " of the bound";
        if (worstRatio > 1)
            faults << "a click " << formatNumber(ms(worst - from), "%.1f")
                   << " ms after the change: a second difference of " << formatNumber(worstCurvature, "%.3g") << ", "
                   << formatNumber(worstRatio, "%.1f") << " times what the gain law allows around it; " << measured
                   << "\n";
    }

    /// The level in short windows may fall below both settled levels only as long as the style's attack takes to
    /// open again, and a change of latency as long as it takes to fade out and in.
    void judgeDip(int channel, const std::vector<float>& y, double before, double after, std::int64_t window,
                  double period, const std::string& measured) {
        const std::int64_t from = change.frame, to = change.endFrame - window;
        const auto dipWindow = static_cast<std::int64_t>(std::round(dipWindowPeriods * period));
        const double floor = std::min(before, after) * std::pow(10.0, -dipDb / 20);
        const double allowedFrames =
            static_cast<double>(dipWindow) +
            performance.frames(3 * change.longestAttackSeconds + 0.002 +
                               (change.latencyBefore != change.latencyAfter ? fadeDipSeconds : 0)) +
            static_cast<double>(entryFrames());

        // Sums of squares from a window before the change on.
        const std::int64_t first = std::max<std::int64_t>(from - dipWindow, 0);
        std::vector<double> energy(to - first + 1);
        for (std::int64_t i = first; i < to; ++i)
            energy[i - first + 1] = energy[i - first] + static_cast<double>(y[i]) * y[i];
        const auto levelAt = [&](std::int64_t end) {
            const double sum = energy[end - first] - energy[std::max(end - dipWindow, first) - first];
            return std::sqrt(std::max(sum, 0.0) / static_cast<double>(dipWindow));
        };

        std::int64_t longestBelow = 0, below = 0, recovered = from;
        double lowest = std::numeric_limits<double>::max();
        for (std::int64_t end = from + 1; end <= to; ++end) {
            const double level = levelAt(end);
            lowest = std::min(lowest, level);
            below = level < floor ? below + 1 : 0;
            longestBelow = std::max(longestBelow, below);
            if (std::abs(toDb(level) - toDb(after)) > recoveredDb)
                recovered = end;
        }
        const double depthDb = toDb(lowest) - toDb(std::min(before, after));
        if (channel == 0)
            figures += "; lowest " + formatNumber(depthDb, "%+.1f") + " dB, " +
                       formatNumber(ms(static_cast<double>(longestBelow)), "%.1f") +
                       " ms more than 3 dB down, back within 1 dB after " +
                       formatNumber(ms(static_cast<double>(recovered - from)), "%.1f") + " ms";
        if (static_cast<double>(longestBelow) > allowedFrames)
            faults << "a dip to " << (lowest > 0 ? formatNumber(depthDb, "%+.1f") + " dB" : std::string("silence"))
                   << " below the lower settled level, " << formatNumber(ms(static_cast<double>(longestBelow)), "%.1f")
                   << " ms more than " << dipDb << " dB below it where " << formatNumber(ms(allowedFrames), "%.1f")
                   << " ms would be explained, back within " << recoveredDb << " dB of the new level after "
                   << formatNumber(ms(static_cast<double>(recovered - from)), "%.1f") << " ms; " << measured << "\n";
    }

    const Performance& performance;
    const Change& change;
    std::ostringstream faults;
};

// What a user or a host does

/// One change, which may take a few steps, such as a switch that is flicked back at once.
struct Move {
    std::string what;
    std::function<void(Performance&)> act;
    bool automated = true;        ///< Host automation, which VST 3 may place anywhere in a block.
    bool changesSettings = false; ///< The move is no change at all, and the test a weak one, if it does not.
};

/// A few changes that end where they began, so that scenes can be played in any order.
using Scene = std::vector<Move>;

Move automation(std::string what, const std::string& parameter, float value) {
    return {std::move(what), [=](Performance& performance) { performance.automate(parameter, value); }};
}

Scene endsAndBack(const Performance& performance, int parameter) {
    const std::string name = performance.plugin->parameterName(parameter);
    const float original = performance.defaults[parameter];
    const auto to = [=](const char* what, float value) {
        return Move{name + " " + what, [=](Performance& performance) { performance.automate(parameter, value); }};
    };
    return {to("to 0", 0.0f), to("to 1", 1.0f), to("back", original)};
}

/// From Classic, the default, through each style in turn and back.
Scene styleChanges(const std::vector<int>& order) {
    Scene scene;
    int from = 0;
    for (const int style : order) {
        if (style == from)
            continue;
        scene.push_back({std::string("Style ") + styleNames[from] + " to " + styleNames[style],
                         [=](Performance& performance) { performance.setStyle(style); }});
        from = style;
    }
    if (from != 0)
        scene.push_back({std::string("Style ") + styleNames[from] + " back to Classic",
                         [](Performance& performance) { performance.setStyle(0); }});
    return scene;
}

/// A walk through the styles that changes once between each ordered pair.
std::vector<int> everyPairOfStyles() {
    std::vector<std::vector<int>> next(numStyles);
    for (int from = 0; from < numStyles; ++from) {
        for (int to = numStyles - 1; to >= 0; --to) {
            if (to != from)
                next[from].push_back(to);
        }
    }
    std::vector<int> stack{0}, walk;
    while (!stack.empty()) {
        if (auto& exits = next[stack.back()]; !exits.empty()) {
            stack.push_back(exits.back());
            exits.pop_back();
        } else {
            walk.push_back(stack.back());
            stack.pop_back();
        }
    }
    std::ranges::reverse(walk);
    return walk;
}

Scene withoutLookahead(Scene scene) {
    scene.insert(scene.begin(), automation("Lookahead Enabled off", "Lookahead Enabled", 0));
    for (auto move = scene.begin() + 1; move != scene.end(); ++move)
        move->what += " without look-ahead";
    scene.push_back(automation("Lookahead Enabled on", "Lookahead Enabled", 1));
    return scene;
}

Move quickToggle(const std::string& parameter, float first, float second, double seconds) {
    std::ostringstream what;
    what << parameter << " " << first << ", then " << second << " " << seconds * 1000 << " ms later";
    return {what.str(), [=](Performance& performance) {
                performance.automate(parameter, first);
                performance.play(seconds);
                performance.automate(parameter, second);
            }};
}

Scene oversamplingSteps(const std::string& when) {
    Scene scene;
    for (const auto& [value, text] :
         {std::pair{0.5f, "2x"}, {1.0f, "4x"}, {0.0f, "Off"}, {1.0f, "4x"}, {0.5f, "2x"}, {0.0f, "Off"}})
        scene.push_back(automation("Oversampling to " + std::string(text) + when, "Oversampling", value));
    return scene;
}

Move editorClick(std::string what, POINT spot, POINT to, bool changesSettings = true) {
    return {std::move(what),
            [=](Performance& performance) {
                performance.openEditor();
                performance.noteAction();
                Sandbox::drag(*performance.window, spot, to);
                dispatchMessages();
            },
            false, changesSettings};
}

Move editorClick(std::string what, POINT spot, bool changesSettings = true) {
    return editorClick(std::move(what), spot, spot, changesSettings);
}

Move restore(std::string what, std::string Performance::*state) {
    return {std::move(what),
            [=](Performance& performance) {
                performance.noteAction();
                EXPECT_TRUE(performance.plugin->loadState(performance.*state));
            },
            false, true};
}

Move programChange(int program) {
    return {"MIDI program change to " + std::to_string(program),
            [=](Performance& performance) {
                constexpr std::uint8_t programChangeStatus = 0xc0;
                const HostedPlugin::MidiMessage message{performance.currentOffset(), programChangeStatus,
                                                        static_cast<std::uint8_t>(program), 0};
                performance.noteAction();
                performance.playBlock(std::span(&message, 1));
            },
            false, true};
}

/// Everything that the user and the host can do here, as scenes.
std::vector<Scene> allScenes(const Performance& performance) {
    std::vector<Scene> scenes;
    scenes.reserve(numVisibleParameters);
    for (int parameter = 0; parameter < numVisibleParameters; ++parameter)
        scenes.push_back(endsAndBack(performance, parameter));
    scenes.push_back(styleChanges(everyPairOfStyles()));

    for (const double seconds : {0.001, 0.023, 0.049, 0.2})
        scenes.push_back({quickToggle("Bypass", 1, 0, seconds)});
    scenes.push_back({automation("Bypass on", "Bypass", 1), quickToggle("Bypass", 0, 1, 0.023),
                      automation("Bypass off", "Bypass", 0)});
    scenes.push_back(oversamplingSteps(""));
    scenes.push_back({automation("Lookahead Enabled off", "Lookahead Enabled", 0),
                      automation("Lookahead Enabled on", "Lookahead Enabled", 1)});
    Scene bypassed = oversamplingSteps(" while bypassed");
    bypassed.insert(bypassed.begin(), automation("Bypass on", "Bypass", 1));
    bypassed.push_back(automation("Lookahead Enabled off while bypassed", "Lookahead Enabled", 0));
    bypassed.push_back(automation("Lookahead Enabled on while bypassed", "Lookahead Enabled", 1));
    bypassed.push_back(automation("Bypass off", "Bypass", 0));
    scenes.push_back(bypassed);

    // The editor: a drag on the threshold knob, compared with what came before, undone and redone.
    constexpr POINT thresholdKnob{85, 105}, undoButton{297, 20}, redoButton{321, 20}, compareButton{349, 20},
        nextPresetButton{569, 20};
    scenes.push_back({editorClick("Threshold dragged in the editor", thresholdKnob, {85, 85}),
                      editorClick("A/B to A", compareButton, false), editorClick("A/B to B", compareButton, false),
                      editorClick("Undo", undoButton), editorClick("Redo", redoButton),
                      editorClick("Undo again", undoButton)});
    scenes.push_back({editorClick("Next preset", nextPresetButton), editorClick("Next preset", nextPresetButton),
                      restore("The first state restored", &Performance::firstState)});
    scenes.push_back({restore("Another state restored", &Performance::otherState),
                      restore("The first state restored", &Performance::firstState)});
    if (performance.setup.api == Api::vst3) {
        // The switch that a host shows for its own bypass.
        scenes.push_back({quickToggle("Host Bypass", 1, 0, 0.023)});
        scenes.push_back({automation("Host Bypass on", "Host Bypass", 1),
                          automation("Oversampling to 4x while the host bypasses", "Oversampling", 1),
                          automation("Oversampling off while the host bypasses", "Oversampling", 0),
                          automation("Host Bypass off", "Host Bypass", 0)});
    }
    // Only VST 2 loads a preset on a MIDI program change. A VST 3 host picks programs from its units' program lists,
    // of which the plug-in offers none, and its processor leaves program changes alone.
    if (performance.setup.api == Api::vst2)
        scenes.push_back(
            {programChange(3), programChange(17), restore("The first state restored", &Performance::firstState)});
    return scenes;
}

/// Plays each move of the scenes, lets it settle, and judges it. Returns the faults, or nothing.
std::string perform(Performance& performance, const std::vector<Scene>& scenes, std::ostream* log = nullptr) {
    const bool tone = performance.setup.sound == Sound::tone;
    const double window = tone ? settledWindowPeriods / toneHz : drumWindowSeconds;
    const auto windowFrames = static_cast<std::int64_t>(std::round(performance.frames(window)));
    const auto isSettled = [&] {
        const std::int64_t end = performance.recorded();
        for (const auto& channel : performance.recording) {
            const double last = toDb(rms(channel, end - windowFrames, end));
            const double earlier = toDb(rms(channel, end - 2 * windowFrames, end - windowFrames));
            if (std::abs(last - earlier) > settledToleranceDb && std::max(last, earlier) > toDb(silentLevel))
                return false;
        }
        return true;
    };

    std::string faults;
    for (const Scene& scene : scenes) {
        performance.forget();
        performance.play(shortestHoldSeconds + 2 * window);
        for (const Move& move : scene) {
            Change change;
            change.what = move.what;
            performance.chooseOffset(move.automated);
            change.blockOffset = performance.currentOffset();
            change.frame = performance.recorded() + change.blockOffset;
            change.latencyBefore = performance.plugin->latency();
            const double attackBefore = performance.secondsOf("Attack");
            const double releaseBefore = performance.secondsOf("Release");
            const std::vector<float> valuesBefore = performance.values();
            performance.takeActions();

            move.act(performance);
            performance.play(shortestHoldSeconds + 2 * window);
            while (!(change.settled = isSettled()) &&
                   performance.recorded() - change.frame < performance.frames(longestHoldSeconds))
                performance.play(window);
            change.endFrame = performance.recorded();
            change.actions = performance.takeActions();
            if (move.changesSettings && performance.values() == valuesBefore)
                faults += performance.setup.describe() + ": '" + move.what + "' changed no setting\n";
            change.latencyAfter = performance.plugin->latency();
            const auto oversampling = static_cast<std::size_t>(performance.index("Oversampling"));
            change.rerates = performance.values()[oversampling] != valuesBefore[oversampling];
            const double attackAfter = performance.secondsOf("Attack");
            change.attackSeconds = std::min(attackBefore, attackAfter);
            change.longestAttackSeconds = std::max(attackBefore, attackAfter);
            change.releaseSeconds = std::min(releaseBefore, performance.secondsOf("Release"));

            Verdict verdict(performance, change);
            const std::string found = verdict.judge();
            faults += found;
            if (log)
                *log << (found.empty() ? "  " : "! ") << change.what << ": " << verdict.figures << " ["
                     << performance.plugin->parameterText(performance.index("Style")) << "]" << std::endl;
        }
    }
    return faults;
}

class PlayedModule : public testing::Test {
protected:
    PlayedModule() {
        const auto settings = createRegistryWriter(Sandbox::settingsKey());
        settings->serializeBool("EnableMIDIProgramChanges", true, false);
        settings->serializeBool("GraphicsAcceleration", false, false);
        // Help hints show after a delay of real time, and the sound plays faster than that. The welcome hint lies over
        // the top bar, and a click on it only dismisses it, so which click it took would depend on the machine.
        settings->serializeBool("showInteractiveHelp", false, true);
    }

    ~PlayedModule() override { EXPECT_EQ(sandbox.audioThreadHeapCalls, 0); }

    Sandbox sandbox;
};

TEST_F(PlayedModule, KeepsAHeldToneThroughStylesLatencyAndBypass) {
    for (const int blockFrames : {256, 37}) {
        const Hosting setup{Api::vst2, 48000, blockFrames, Sound::tone};
        std::cout << setup.describe() << std::endl;
        Performance performance(setup, 1);
        const std::vector<Scene> scenes = {
            styleChanges(everyPairOfStyles()),
            withoutLookahead(styleChanges({2, 0, 3, 0, 2, 3, 2, 4, 2})),
            oversamplingSteps(""),
            {automation("Bypass on", "Bypass", 1),
             automation("Oversampling to 2x while bypassed", "Oversampling", 0.5f),
             automation("Oversampling to 4x while bypassed", "Oversampling", 1),
             automation("Lookahead Enabled off while bypassed", "Lookahead Enabled", 0),
             automation("Lookahead Enabled on while bypassed", "Lookahead Enabled", 1),
             automation("Oversampling off while bypassed", "Oversampling", 0), automation("Bypass off", "Bypass", 0)},
            {quickToggle("Bypass", 1, 0, 0.023)},
        };
        const std::string faults = perform(performance, scenes, &std::cout);
        EXPECT_TRUE(faults.empty()) << faults;
    }
}

TEST_F(PlayedModule, PassesSoundSmoothlyWhateverTheUserAndTheHostChange) {
    const int seconds = environmentNumber("NOCTA_PLAY_SECONDS", 0);
    Dice dice(environmentNumber("NOCTA_PLAY_SEED", 1));
    const auto setupFor = [](int number) {
        constexpr Api apis[] = {Api::vst2, Api::vst3};
        constexpr double rates[] = {44100, 96000};
        constexpr int blocks[] = {32, 256, 97};
        return Hosting{apis[number % 2], rates[number / 2 % 2], blocks[number / 4 % 3],
                       number / 12 % 2 == 0 ? Sound::tone : Sound::drums};
    };
    constexpr int numSetups = 24;

    std::string faults;
    if (seconds == 0) {
        // Each way of hosting it plays each sound through a few scenes, one of them always a change of style.
        for (int number = 0; number < numSetups; ++number) {
            const Hosting setup = setupFor(number);
            Performance performance(setup, dice.below(1u << 30));
            std::vector<Scene> scenes = allScenes(performance);
            std::vector<int> styles{0, 1, 2, 3, 4, 5};
            dice.shuffle(styles);
            std::vector<Scene> chosen{styleChanges({styles[0], styles[1]})};
            for (int count = 0; count < 2; ++count)
                chosen.push_back(scenes[dice.below(scenes.size())]);
            std::cout << setup.describe() << std::endl;
            faults += perform(performance, chosen, &std::cout);
        }
    } else {
        for (double played = 0; played < seconds;) {
            const Hosting setup = setupFor(dice.below(numSetups));
            Performance performance(setup, dice.below(1u << 30));
            std::vector<Scene> scenes = allScenes(performance);
            dice.shuffle(scenes);
            std::cout << setup.describe() << std::endl;
            faults += perform(performance, scenes, &std::cout);
            played += static_cast<double>(performance.playedFrames()) / setup.sampleRate;
        }
    }
    EXPECT_TRUE(faults.empty()) << faults;
}

} // namespace
