/*
 * A block reaches all joined meters through one `measureAll` call, and the node hands on silence
 * because the group itself makes no sound.
 */
#include "dsp/metering/MeterGroup.h"

#include "dsp/metering/LevelMeter.h"

#include <stdexcept>

MeterGroup::MeterGroup(wave::Environment& environment) : Source(environment, wave::OwnBuffer::no) {
    environment.addResettable(*this);
    setOutputOrder(meterOrder);
}

void MeterGroup::add(LevelMeter& meter) {
    if (&meter.probe.environment() != &environment())
        throw std::invalid_argument("A meter can join only the group of its own environment");
    meters.push_back(&meter);
    // Its own node goes off, or the meter would be measured twice in a block.
    meter.probe.setEnabled(false);
}

void MeterGroup::reset() {
    for (LevelMeter* meter : meters)
        meter->restart();
}

void MeterGroup::produce(float* /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    LevelMeter::measureAll(meters, numSamples);
    deliver(environment().silence());
}
