// The program behind ./run. Its sounds are raw files of interleaved 32-bit floats, which the script makes with sox.

#include "core/platform/Files.h"
#include "core/streams/BinaryDataReader.h"
#include "core/streams/BinaryDataWriter.h"
#include "core/text/Strings.h"
#include "core/windows/WideText.h"
#include "tools/host/EditorWindow.h"
#include "tools/host/Player.h"
#include "tools/host/Presets.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

namespace {

using namespace std::chrono_literals;

constexpr int blockFrames = 512;
// 65536 frames. As a multiple of blockFrames it lets render() cut every chunk but the last into
// full blocks, and it bounds how much of a long sound is in memory at once.
constexpr std::size_t chunkFrames = 128 * blockFrames;
constexpr double watchedSeconds = 60.0; ///< How much of a sound plays behind the editor.

struct Options {
    std::string dist;
    std::string interfaceName = "vst3";
    std::string preset;
    std::vector<std::string> settings;
    double sampleRate = 48000.0;
    int numChannels = 2;
    std::string input;
    std::string sideChain;
    std::string output;
    std::string screenshot;
    bool makeDemonstration = false;
    bool show = false;
    bool listParameters = false;
    bool listPresets = false;

    /// Anything but stereo gets a mono instance for each channel.
    int channelsPerInstance() const { return numChannels == 2 ? 2 : 1; }
};

/// A raw sound that is followed by silence for ever. Without a path there is only the silence.
class RawReader {
public:
    // The length is in frames: 384000 bytes of stereo are 96000 floats and so 48000 frames. An
    // incomplete frame at the end is not counted.
    RawReader(const std::string& path, int numChannels)
        : file(path), numChannels(numChannels), length(file.bytesLeft() / sizeof(float) / numChannels) {
        if (!path.empty() && !file.good())
            throw std::runtime_error("cannot read " + path);
    }

    std::size_t numFrames() const { return length; }

    Channels read(std::size_t frames) {
        // Takes what is asked for or what is left, whichever is less. The result below has its
        // full length regardless and starts as zeros, which is where the silence comes from.
        std::vector<float> interleaved(std::min(frames * numChannels, file.bytesLeft() / sizeof(float)));
        file.readFloats(interleaved);
        Channels sound(numChannels, std::vector<float>(frames));
        // In stereo, float 5 belongs to channel 1 of frame 2: 5 % 2 and 5 / 2.
        for (std::size_t i = 0; i < interleaved.size(); ++i)
            sound[i % numChannels][i / numChannels] = interleaved[i];
        return sound;
    }

private:
    BinaryFileReader file;
    std::size_t numChannels;
    std::size_t length;
};

void writeRaw(BinaryDataWriter& file, const Channels& sound, std::size_t firstFrame) {
    std::vector<float> interleaved;
    // Frames before firstFrame are left out. If firstFrame is at or past the end, nothing is
    // written, which gate() relies on when the latency exceeds a chunk. There must be at least one
    // channel.
    for (std::size_t frame = firstFrame; frame < sound.front().size(); ++frame) {
        for (const auto& channel : sound)
            interleaved.push_back(channel[frame]);
    }
    file.writeFloats(interleaved);
    // Flushed with each call, so that a full disk ends the run at this chunk and not after the
    // whole sound.
    if (!file.flush())
        throw std::runtime_error("cannot write the sound");
}

/// An instance's pins: its own channels of the sound, then the same of the side chain.
Channels pinsOf(std::size_t instance, const Options& options, const Channels& sound, const Channels& sideChain) {
    Channels pins;
    // The instance number serves as the number of its first channel. That holds because a stereo
    // instance is always number 0 and all others are mono: instance 3 gets channel 3 of the sound
    // and channel 3 of the side chain.
    for (const Channels* source : {&sound, &sideChain})
        std::copy_n(&(*source)[instance], options.channelsPerInstance(), std::back_inserter(pins));
    return pins;
}

// Later steps override earlier ones: the preset first, then the switches for the side chain, then
// the single settings. All of them come before start(), so the plug-in starts with its final
// values.
std::unique_ptr<HostedPlugin> startPlugin(const Options& options) {
    const auto api = options.interfaceName == "vst2" ? HostedPlugin::Api::vst2 : HostedPlugin::Api::vst3;
    const int channels = options.channelsPerInstance();
    auto plugin = HostedPlugin::load(api, HostedPlugin::modulePath(options.dist, api, channels), channels);

    if (!options.preset.empty())
        applyPreset(*plugin, options.preset);
    // Naming a side-chain file is enough to make the plug-in listen to it, whatever the preset
    // says.
    if (!options.sideChain.empty()) {
        plugin->setByName("Expert Mode", "On");
        plugin->setByName("Side Chain Input Signal", "Side chain input");
    }
    for (const std::string_view setting : options.settings) {
        // Splits at the first equals sign, so a value may contain more of them. "Threshold = -30
        // dB" becomes the name "Threshold" and the value "-30 dB".
        const auto equals = setting.find('=');
        if (equals == std::string_view::npos)
            throw std::runtime_error("a setting looks like \"Threshold=-30 dB\", not '" + std::string(setting) + "'");
        plugin->setByName(std::string(trim(setting.substr(0, equals))), std::string(trim(setting.substr(equals + 1))));
    }

    plugin->start(options.sampleRate, blockFrames);
    dispatchMessages(); // the latency may be on its way
    return plugin;
}

void listParameters(HostedPlugin& plugin) {
    std::printf("%-26s%-20s%s\n", "Parameter", "Value", "Range");
    // The list ends with "Ex Style" if there is such a parameter, and otherwise covers all of
    // them.
    const int last = plugin.findParameter("Ex Style").value_or(plugin.numParameters() - 1);
    for (int index = 0; index <= last; ++index) {
        // Remembered because probing moves the parameter. The last textAt(value) in the printf
        // sets it back.
        const float value = plugin.getParameter(index);
        const auto textAt = [&](float position) {
            plugin.setParameter(index, position);
            return plugin.parameterText(index);
        };

        // A choice shows few different texts, and all of them are listed.
        constexpr int numProbes = 13;
        std::vector<std::string> texts;
        texts.reserve(numProbes);
        // Thirteen evenly spaced positions from 0 to 1, both ends included.
        for (int probe = 0; probe < numProbes; ++probe)
            texts.push_back(textAt(static_cast<float>(probe) / (numProbes - 1)));
        // Neighbouring duplicates collapse, so a choice of three leaves three texts. Up to five
        // are listed one by one. From six on the parameter counts as continuous, and just the
        // first and last text are shown.
        texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
        const std::string range =
            texts.size() < numProbes / 2 ? CLI::detail::join(texts, ", ") : texts.front() + " to " + texts.back();
        std::printf("%-26s%-20s%s\n", plugin.parameterName(index).c_str(), textAt(value).c_str(), range.c_str());
    }
}

void gate(const Options& options) {
    std::vector<std::unique_ptr<HostedPlugin>> instances;
    // Two channels make one stereo instance, six make six mono ones. All are set up alike, so the
    // latency of the first stands for the rest.
    for (int channel = 0; channel < options.numChannels; channel += options.channelsPerInstance())
        instances.push_back(startPlugin(options));
    const auto latency = static_cast<std::size_t>(instances.front()->latency());

    RawReader input(options.input, options.numChannels);
    RawReader sideChain(options.sideChain, options.numChannels);
    BinaryFileWriter output(options.output);
    // The plug-in delays its output by `latency` frames. Feeding it that much silence after the
    // input pushes out the end of the sound.
    const std::size_t total = input.numFrames() + latency;
    const bool showsProgress = static_cast<double>(total) > watchedSeconds * options.sampleRate;

    for (std::size_t position = 0; position < total; position += chunkFrames) {
        const std::size_t frames = std::min(chunkFrames, total - position);
        const Channels sound = input.read(frames);
        const Channels key = sideChain.read(frames);
        Channels gated;
        // The instances go in channel order, so their outputs, appended one after another, have
        // the channel order of the input.
        for (std::size_t i = 0; i < instances.size(); ++i)
            std::ranges::move(render(*instances[i], pinsOf(i, options, sound, key), blockFrames), back_inserter(gated));
        // Drops the first `latency` frames of the output as a whole. With a latency of 480 the
        // first chunk skips 480 frames and the later ones none. With 70000 the first chunk is
        // skipped entirely and the second loses its first 4464 frames, so the result is as long as
        // the input.
        writeRaw(output, gated, latency - std::min(latency, position));
        // The carriage return redraws the same line, and the last chunk ends it with a line break.
        if (showsProgress)
            std::fprintf(stderr, "\rGating: %3d %%%s", static_cast<int>(100 * (position + frames) / total),
                         position + frames == total ? "\n" : "");
    }
    std::printf("Latency: %d samples (%.1f ms), taken out of the result\n", static_cast<int>(latency),
                1000 * static_cast<double>(latency) / options.sampleRate);
}

void showEditor(const Options& options) {
    constexpr auto timeToFillTheDisplay = 3s;

    RawReader input(options.input, options.numChannels);
    RawReader sideChain(options.sideChain, options.numChannels);
    // At least one frame, because the player wraps around by a remainder of the length, which must
    // not be zero. At 48000 Hz the upper limit is 2880000 frames.
    const auto frames = std::clamp<std::size_t>(input.numFrames(), 1, std::lround(watchedSeconds * options.sampleRate));

    const auto plugin = startPlugin(options);
    // The order of these three matters at the end of the function: the player's thread stops
    // first, then the window closes, and the plug-in goes last.
    const EditorWindow window(*plugin);
    const Player player(*plugin, pinsOf(0, options, input.read(frames), sideChain.read(frames)), options.sampleRate);
    // With --show this lasts until the window is closed. For a screenshot alone it ends after
    // three seconds.
    runUntil(*plugin, options.show ? std::chrono::milliseconds::max() : timeToFillTheDisplay,
             [&] { return window.wasClosedByUser(); });
    if (!options.screenshot.empty())
        window.capture().saveAsBitmap(options.screenshot);
}

// The actions are independent and run in this order. The demonstration precedes the gating and the
// editor, since both read the input file that it writes.
void run(const Options& options) {
    if (options.listParameters)
        listParameters(*startPlugin(options));
    if (options.listPresets) {
        // Held until the list is printed. It is needed for what starting an instance does to the
        // preset folder, not for its sound.
        const auto installer = startPlugin(options);
        for (const std::string& preset : listPresets())
            std::puts(preset.c_str());
    }
    if (options.makeDemonstration) {
        // The writer's scope ends before gate() opens the same file for reading.
        BinaryFileWriter file(options.input);
        writeRaw(file, makeDemonstration(options.sampleRate), 0);
    }
    if (!options.output.empty())
        gate(options);
    if (options.show || !options.screenshot.empty())
        showEditor(options);
}

/// In UTF-8, and from the last to the first, as the parser takes them.
std::vector<std::string> commandLine() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    // Decrementing first skips the null at the end of the array, and stopping above 0 leaves out
    // the program's name. For "run --rate 44100" the result is "44100", "--rate".
    while (--count > 0)
        arguments.push_back(utf16ToUtf8(wide[count]));
    // CommandLineToArgvW allocates the pointers and the texts as one block, so a single call frees
    // them all.
    LocalFree(wide);
    return arguments;
}

} // namespace

int main() try {
    // In text mode the C runtime would write each line break as two characters.
    for (FILE* stream : {stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY); // the reader is a Unix shell

    Options options;
    CLI::App app("Plays raw 32-bit float audio through Nocta. ./run is its friendlier face.");
    app.add_option("--dist", options.dist, "The folder with the built module")->required();
    app.add_option("--interface", options.interfaceName)->check(CLI::IsMember({"vst2", "vst3"}));
    app.add_option("--preset", options.preset, "A preset's name or file");
    app.add_option("--set", options.settings, "NAME=VALUE");
    app.add_option("--rate", options.sampleRate)->check(CLI::PositiveNumber);
    app.add_option("--channels", options.numChannels)->check(CLI::PositiveNumber);
    app.add_option("--input", options.input);
    app.add_option("--side-chain", options.sideChain);
    app.add_option("--output", options.output, "A file that does not exist yet");
    app.add_option("--screenshot", options.screenshot, "Save the editor as a bitmap");
    app.add_flag("--demonstration", options.makeDemonstration, "Write the demonstration to the input file first");
    app.add_flag("--show", options.show, "Open the editor until it is closed");
    app.add_flag("--parameters", options.listParameters);
    app.add_flag("--presets", options.listPresets);

    try {
        // A request for help arrives as an exception, and app.exit() prints the text and gives the
        // exit code. Other parse errors pass on to the handler at the end of main() and are
        // reported like any failure.
        app.parse(commandLine());
    } catch (const CLI::CallForHelp& request) {
        return app.exit(request);
    }
    run(options);
} catch (const std::exception& error) {
    std::fprintf(stderr, "run: %s\n", error.what());
    return 1;
}
