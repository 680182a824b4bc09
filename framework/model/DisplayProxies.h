#pragma once

#include "dsp/metering/AudioSourceProxy.h"
#include "dsp/metering/CombinedLevelSource.h"
#include "dsp/metering/LevelSourceProxy.h"
#include "dsp/metering/SpectrumSourceProxy.h"
#include "framework/processor/GenericPluginBase.h"

#include <vector>

/// The editor's copies of the processor's display sources, in the processor's order.
///
/// There are level proxies for two channels whatever the count, so each stays valid as long as the model. The editor's
/// interface lock guards them all.
class DisplayProxies {
public:
    DisplayProxies(const GenericPluginBase::Features& features, int channelCount);
    DisplayProxies(const DisplayProxies&) = delete;
    DisplayProxies& operator=(const DisplayProxies&) = delete;

    AudioSourceProxy& getAudio(int index) { return audio[index]; }
    SpectrumSourceProxy& getSpectrum(int index) { return spectra[index]; }
    /// By its index among all level sources, such as `Features::gainReductionSource`.
    LevelSourceProxy& getLevel(int index) { return levels[index]; }
    LevelSourceProxy& getChannelLevel(int channel, int source) { return getLevel(counts.levelIndex(channel, source)); }
    /// One per-channel source over the channels that there are.
    CombinedLevelSource& getCombinedLevel(int source) { return combinedLevels[source]; }

    void setChannelCount(int count);

    /// One byte for each level proxy: 1 when it was reset since the last request.
    void writeLevelResetRequests(BinaryDataWriter& writer);
    /// Reads the audio, the levels and the spectra of `GenericPluginProcessor::writeDisplayData`.
    void read(BinaryDataReader& reader);

private:
    const GenericPluginBase::DisplaySourceCounts counts;
    int numChannels = 0;
    std::vector<AudioSourceProxy> audio;
    std::vector<LevelSourceProxy> levels;
    std::vector<SpectrumSourceProxy> spectra;
    std::vector<CombinedLevelSource> combinedLevels;
};
