#pragma once

#include "tools/host/HostedPlugin.h"

#include <thread>

/// A sound, channel by channel. The channels are equally long.
using Channels = std::vector<std::vector<float>>;

/// Plays a sound through a started plug-in, round and round at the pace of real time, on an audio thread of its own.
/// The output goes nowhere: this is for watching the editor.
class Player {
public:
    static constexpr int blockFrames = 256;

    /// `inputs` has one channel for each of the plug-in's first inputs; the others are silent.
    Player(HostedPlugin& plugin, Channels inputs, double sampleRate);

    /// With the next block. Any thread.
    void send(const HostedPlugin::MidiMessage& message);

    /// The largest magnitude of the first output in the block last played.
    float outputPeak() const { return peak; }

private:
    void play(const std::stop_token& stop, HostedPlugin& plugin, const Channels& inputs, double sampleRate);

    std::mutex midiMutex;
    std::vector<HostedPlugin::MidiMessage> midi;
    std::atomic<float> peak{0.0f};
    std::jthread thread;
};

/// Plays a whole sound through a started plug-in, as fast as it goes and with the latency left in.
Channels render(HostedPlugin& plugin, const Channels& inputs, int blockFrames,
                std::span<const HostedPlugin::MidiMessage> firstBlockMidi = {});

/// Two bars of drum-like hits over hiss, with a pause at the end in which there is only hiss.
Channels makeDemonstration(double sampleRate);
