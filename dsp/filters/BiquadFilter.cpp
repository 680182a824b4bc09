/*
 * Runs a processor once per block and hands on its result, either for this node alone or together
 * with a partner in one pass. The node pulled first does the work for both and stamps the partner
 * with the block's serial; when the partner is pulled in its turn, it finds the stamp and just
 * delivers. Partner pointers and link mode are kept equal on both sides by setPartner and
 * setLinked.
 */
#include "dsp/filters/BiquadFilter.h"

BiquadFilter::BiquadFilter(wave::Environment& environment)
    : Filter(environment, wave::OwnBuffer::no), processor(environment) {
    environment.addResettable(*this);
}

BiquadFilter::~BiquadFilter() {
    setPartner(nullptr);
}

// The link ends before the pointers are cut, because unlink still reaches the other node through
// partner. The new partner is first parted from its own former one, so no third node keeps a
// pointer to it.
void BiquadFilter::setPartner(BiquadFilter* other) {
    if (partner != nullptr) {
        unlink();
        partner->partner = nullptr;
    }
    if (other != nullptr) {
        other->setPartner(nullptr);
        other->partner = this;
    }
    partner = other;
}

void BiquadFilter::setLinked(LinkMode mode) {
    if (partner != nullptr)
        linkMode = partner->linkMode = mode;
}

void BiquadFilter::unlink() {
    if (linkMode == LinkMode::alone)
        return;
    setLinked(LinkMode::alone);
    unlinked();
    partner->unlinked();
}

void BiquadFilter::reset() {
    processor.reset();
    // With own schedules runLinked does not carry a pending reset across, so the partner is reset
    // here. With a shared schedule it does.
    if (linkMode == LinkMode::ownSchedules)
        partner->processor.reset();
}

void BiquadFilter::propertyChanged(AbstractProperty& property) {
    if (&property == &enabled)
        processor.setEnabled(enabled);
}

void BiquadFilter::process(const wave::Block& in, float* /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    // The serial is stamped before updateLink and the processing. An empty serial equals no block,
    // so a new node does run.
    if (partner == nullptr || !hasResult()) {
        resultSerial = environment().blockSerial();
        updateLink();
        if (linkMode == LinkMode::alone || partner->hasResult())
            processAlone(in, numSamples);
        else
            processLinked(in, numSamples);
    }
    deliver(processor.result());
}

void BiquadFilter::updateLink() {
    if (partner == nullptr)
        return;
    // Linking must wait for a block in which the partner has not run yet, or its samples would be
    // filtered twice. A link with own schedules is left as it is.
    if (linkMode == LinkMode::alone && !partner->hasResult() && processor.isFullyOn() && partner->processor.isFullyOn())
        setLinked(LinkMode::sharedSchedule);
    else if (linkMode == LinkMode::sharedSchedule && enabled.get() != partner->enabled.get())
        unlink();
}

void BiquadFilter::processAlone(const wave::Block& in, int numSamples) {
    if (processor.isFullyOff()) {
        processor.bypass(in);
        return;
    }
    processor.beginBlock(in, numSamples);
    updateCoefficients(numSamples, processor);
    processor.run();
}

void BiquadFilter::processLinked(const wave::Block& in, int numSamples) {
    const wave::Block partnerIn = partner->pullInput(numSamples);
    BiquadProcessor& other = partner->processor;
    // From here on the partner's own process call for this block only delivers.
    partner->resultSerial = resultSerial;
    if (processor.isFullyOff() && other.isFullyOff()) {
        processor.bypass(in);
        other.bypass(partnerIn);
        return;
    }

    processor.beginBlock(in, numSamples);
    other.beginBlock(partnerIn, numSamples);
    updateCoefficients(numSamples, processor);
    if (linkMode == LinkMode::ownSchedules)
        partner->updateCoefficients(numSamples, other);
    processor.runLinked(other, linkMode);
}
