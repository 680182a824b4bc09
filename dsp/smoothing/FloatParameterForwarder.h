#pragma once

#include "dsp/smoothing/FloatParameterBus.h"

/// A graph node that outputs a parameter held by another object.
class FloatParameterForwarder : public wave::Source {
public:
    explicit FloatParameterForwarder(FloatParameter& parameter)
        : Source(parameter.environment(), wave::OwnBuffer::no), parameter_(parameter) {}

protected:
    void produce(float* out, int numSamples, wave::Trigger trigger) override;

private:
    FloatParameter& parameter_;
};

/// A graph node that outputs whatever another node's bus is routed to.
class FloatParameterBusForwarder : public wave::Source {
public:
    explicit FloatParameterBusForwarder(FloatParameterBus& bus)
        : Source(bus.ownSource.environment(), wave::OwnBuffer::no), bus_(bus) {}

protected:
    void produce(float* out, int numSamples, wave::Trigger trigger) override;

private:
    FloatParameterBus& bus_;
};
