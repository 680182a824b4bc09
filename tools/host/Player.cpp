/*
 * Feeds sound to a plug-in block by block, and synthesizes a test sound. Player does it in real
 * time on its own thread and loops, while render() runs on the caller's thread and collects the
 * output. Both work through Buffers, which owns the samples and the pointer lists that
 * HostedPlugin::process() takes. MIDI for the player waits in a list under midiMutex until the
 * next block.
 */
#include "tools/host/Player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>

namespace {

/// One block of every pin of a plug-in.
struct Buffers {
    // The pointers lead into `in` and `out`, so neither may be resized after construction.
    Buffers(const HostedPlugin& plugin, int frames)
        : in(plugin.numInputs(), std::vector<float>(frames)), out(plugin.numOutputs(), std::vector<float>(frames)) {
        for (auto& channel : in)
            inputs.push_back(channel.data());
        for (auto& channel : out)
            outputs.push_back(channel.data());
    }

    /// Starts again at the sound's beginning when it runs out.
    void fill(const Channels& sound, std::size_t start, int frames) {
        // Inputs beyond the sound's channels are never written and keep their initial zeros. The
        // sound's channels must not be empty, since their length is the divisor below.
        for (std::size_t channel = 0; channel < std::min(sound.size(), in.size()); ++channel) {
            for (int i = 0; i < frames; ++i)
                in[channel][i] = sound[channel][(start + i) % sound[channel].size()];
        }
    }

    Channels in;
    Channels out;
    std::vector<float*> inputs;
    std::vector<float*> outputs;
};

} // namespace

// The sound moves into the thread's function, but the plug-in is held by reference and must
// outlive the player. The thread starts here at once. It is the last member, so the list and the
// peak exist before it runs and it is joined before they go.
Player::Player(HostedPlugin& plugin, Channels inputs, double sampleRate)
    : thread([=, this, &plugin, sound = std::move(inputs)](const std::stop_token& stop) {
          play(stop, plugin, sound, sampleRate);
      }) {}

void Player::send(const HostedPlugin::MidiMessage& message) {
    const std::lock_guard guard(midiMutex);
    midi.push_back(message);
}

void Player::play(const std::stop_token& stop, HostedPlugin& plugin, const Channels& inputs, double sampleRate) {
    Buffers buffers(plugin, blockFrames);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t position = 0; !stop.stop_requested(); position += blockFrames) {
        // Each deadline is counted from the start and not from the previous block, so small delays
        // do not add up. At 48000 Hz, 256 frames are due every 5.3 ms.
        std::this_thread::sleep_until(start +
                                      std::chrono::duration<double>(static_cast<double>(position) / sampleRate));
        // The list is taken under the lock and the lock released before processing, so send()
        // never waits for the plug-in.
        std::unique_lock guard(midiMutex);
        const auto messages = std::exchange(midi, {});
        guard.unlock();

        buffers.fill(inputs, position, blockFrames);
        plugin.process(buffers.inputs, buffers.outputs, blockFrames, messages);
        const auto [lowest, highest] = std::ranges::minmax(buffers.out[0]);
        // For samples between -0.8 and 0.5 this gives 0.8.
        peak = std::max(-lowest, highest);
    }
}

Channels render(HostedPlugin& plugin, const Channels& inputs, int blockFrames,
                std::span<const HostedPlugin::MidiMessage> firstBlockMidi) {
    Buffers buffers(plugin, blockFrames);
    Channels result(plugin.numOutputs());
    const std::size_t length = inputs.at(0).size();
    for (std::size_t position = 0; position < length; position += blockFrames) {
        // The last block may be shorter: 1000 frames in blocks of 512 are 512 and then 488. Only
        // that many frames of the output are appended.
        const int frames = static_cast<int>(std::min<std::size_t>(blockFrames, length - position));
        buffers.fill(inputs, position, frames);
        // The exchange leaves an empty span behind, so the messages go out with the first block
        // and not again.
        plugin.process(buffers.inputs, buffers.outputs, frames, std::exchange(firstBlockMidi, {}));
        for (std::size_t channel = 0; channel < result.size(); ++channel)
            result[channel].insert(result[channel].end(), buffers.out[channel].begin(),
                                   buffers.out[channel].begin() + frames);
    }
    return result;
}

Channels makeDemonstration(double sampleRate) {
    struct Drum {
        double hz;
        double tone;
        double noise;
        double decaySeconds;
    };
    constexpr Drum kit[] = {{55, 0.7, 0.05, 0.06}, {190, 0.3, 0.3, 0.045}}; // kick and snare, in turn
    constexpr double beatSeconds = 0.5;
    constexpr int numBeats = 8;
    constexpr double pauseSeconds = 1.5;
    constexpr double hissLevel = 0.007;

    // The default seed makes the sound the same on every run.
    std::minstd_rand random;
    const auto noise = [&random] { return 2.0 * random() / std::minstd_rand::max() - 1.0; };

    Channels sound(2);
    // 8 beats of 0.5 s and a pause of 1.5 s make 5.5 s, or 264000 frames at 48000 Hz.
    for (int frame = 0; frame < (numBeats * beatSeconds + pauseSeconds) * sampleRate; ++frame) {
        // In the pause the beat stays at 7, so the last hit goes on decaying and no new one
        // starts. At 4.0 s its age is 0.5 s.
        const int beat = std::min(static_cast<int>(frame / sampleRate / beatSeconds), numBeats - 1);
        const double age = frame / sampleRate - beat * beatSeconds;
        const Drum& drum = kit[beat % 2];
        const double tone = drum.tone * std::sin(2 * std::numbers::pi * drum.hz * age);
        const double envelope = std::exp(-age / drum.decaySeconds);
        // noise() is drawn anew for each channel: the tone is the same on both sides, the noise
        // and the hiss differ.
        for (auto& channel : sound)
            channel.push_back(static_cast<float>(envelope * (tone + drum.noise * noise()) + hissLevel * noise()));
    }
    return sound;
}
