/*
 * Adds up what a target's slots contribute, each a source's signal times a level's, on top of a
 * start signal. `addSlots` takes each slot in the wanted state through `readingOf`, which looks
 * its source up again when the environment's era has changed, then pulls source and level and
 * gives both to a `SlotSum`. `findSoleSource` tells whether a lone slot hands its source on
 * unchanged. Blocks must not exceed the environment's maximum size, which is the room each sum
 * has.
 */
#include "framework/modulation/producers/Scope.h"

#include "framework/modulation/MatrixTarget.h"

ModulationMatrix::Scope::Scope(ModulationMatrix& matrix)
    : matrix(matrix), numSources(matrix.layout.getNumSources()),
      sources(matrix.layout.sources.size() * static_cast<std::size_t>(matrix.layout.sourceBanks)),
      levels(static_cast<std::size_t>(matrix.layout.numSlots)), readings(levels.size()),
      sumStorage(matrix.layout.numSlots * matrix.environment().maxBlockSize(), Initially::unset) {
    const int stride = matrix.environment().maxBlockSize();
    buffers.reserve(levels.size());
    // Buffer i begins at i times the stride: with blocks of up to 512 samples, buffer 3 begins at
    // sample 1536.
    while (buffers.size() < levels.size())
        buffers.emplace_back(sumStorage.data() + static_cast<std::ptrdiff_t>(buffers.size()) * stride);
}

void ModulationMatrix::Scope::setSource(int source, int bank, wave::Producer* producer) {
    // With 10 sources per bank, source 3 of bank 2 is entry 23.
    const int entry = bank * numSources + source;
    sources.at(static_cast<std::size_t>(entry)) = {producer, dynamic_cast<TargetProducer*>(producer)};
    // Readings hold copies of the entries, so they have to be looked up anew.
    matrix.invalidateTargets();
}

auto ModulationMatrix::Scope::sourceOf(const Slot& slot, const Target& target) const -> Source {
    const int entry = target.getSourceBank() * numSources + slot.getSource();
    // An entry past the table, or a negative one, which the cast makes huge, yields an empty
    // source that `pullSource` reads as silence.
    return static_cast<std::size_t>(entry) < sources.size() ? sources[static_cast<std::size_t>(entry)] : Source{};
}

inline auto ModulationMatrix::Scope::pullSource(const Source& source, int numSamples) const -> Signal {
    if (source.ownProducer)
        return source.ownProducer->pullSignal(numSamples);
    // Such a producer does not say whether it will stay constant, so its signal never counts as at
    // rest.
    if (source.producer)
        return {source.producer->pullBlock(numSamples), false};
    return {matrix.environment().silence(), true};
}

auto ModulationMatrix::Scope::readingOf(const Slot& slot, const Target& target) -> Reading& {
    Reading& reading = readings[static_cast<std::size_t>(slot.getIndex())];
    // Every change of sources, slots or levels ends the shortcuts.
    if (const std::uint64_t era = matrix.environment().shortcutEra(); reading.era != era)
        reading = {.era = era, .source = sourceOf(slot, target), .level = {}, .levelLength = 0};
    return reading;
}

void ModulationMatrix::Scope::pullLevelAgain(const Slot& slot, Reading& reading, int numSamples) const {
    reading.level = levels[static_cast<std::size_t>(slot.getIndex())]->pullSignal(numSamples);
    reading.levelLength = numSamples;
}

auto ModulationMatrix::Scope::addSlots(const Signal& start, const Target& target, Slot::State state, int numSamples)
    -> Signal {
    const std::span<Slot* const> aimed = target.getSlots();
    if (aimed.empty())
        return start;

    SlotSum sum{start.block, buffers[static_cast<std::size_t>(aimed.front()->getIndex())], numSamples};
    bool atRest = start.atRest;
    for (const Slot* slot : aimed) {
        if (slot->getState() != state)
            continue;
        // Pulled even at a level of 0: an envelope has to keep up with its input.
        Reading& reading = readingOf(*slot, target);
        const Signal source = pullSource(reading.source, numSamples);
        const Signal& level = pullLevel(*slot, reading, numSamples);
        sum.add(source.block, level.block);
        atRest = atRest && source.atRest && level.atRest;
    }

    // A global sum that per-voice slots still add to is left unlimited. With bounds 0 to 1, a
    // global 1.3 and a per-voice -0.6 give 0.7; limiting the global part first would give 0.4.
    if (!target.isAudioRate() && (state == Slot::State::perVoice || target.isAllGlobal()))
        sum.clamp(target.getLowerBound(), target.getUpperBound());
    return {sum.finish(), atRest};
}

wave::Producer* ModulationMatrix::Scope::findSoleSource(const Target& target, Slot::State state, int numSamples) {
    const Slot& slot = *target.getSlots().front();
    if (slot.getState() != state)
        return nullptr;
    Reading& reading = readingOf(slot, target);
    const Signal& level = pullLevel(slot, reading, numSamples);
    // One of the matrix's own nodes may come to rest, which a relay would not notice.
    return level.atRest && level.block.isConstantAt(1) && !reading.source.ownProducer ? reading.source.producer
                                                                                      : nullptr;
}
