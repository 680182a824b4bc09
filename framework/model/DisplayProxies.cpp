#include "framework/model/DisplayProxies.h"

DisplayProxies::DisplayProxies(const GenericPluginBase::Features& features, int channelCount)
    : counts(features.displaySourceCounts), audio(counts.audio),
      levels(counts.numLevels(GenericPluginBase::maxChannels)), spectra(counts.spectrum) {
    // Until its first reading arrives, a gain reduction rests at none. At silence its meter would open full.
    if (const int reduction = features.gainReductionSource; reduction >= 0 && reduction < counts.numLevels(1)) {
        levels[reduction] = LevelSourceProxy(LevelSource::Detection::lowest, 0.0f);
        if (reduction >= counts.furtherLevels)
            levels[reduction + counts.levelsPerChannel] = levels[reduction];
    }

    for (int source = 0; source < counts.levelsPerChannel; ++source)
        combinedLevels.emplace_back(getChannelLevel(0, source));
    setChannelCount(channelCount);
}

void DisplayProxies::setChannelCount(int count) {
    numChannels = count;
    for (int source = 0; source < counts.levelsPerChannel; ++source)
        combinedLevels[source].second = count > 1 ? &getChannelLevel(1, source) : nullptr;
}

void DisplayProxies::writeLevelResetRequests(BinaryDataWriter& writer) {
    for (LevelSourceProxy& proxy : levels)
        proxy.writeResetRequest(writer);
}

void DisplayProxies::read(BinaryDataReader& reader) {
    // A damaged piece fails the reader, and the proxies behind it then keep what they have.
    for (AudioSourceProxy& proxy : audio)
        proxy.readBlocks(reader);
    for (int index = 0; index < counts.numLevels(numChannels); ++index)
        levels[index].read(reader);
    for (SpectrumSourceProxy& proxy : spectra)
        proxy.read(reader);
}
