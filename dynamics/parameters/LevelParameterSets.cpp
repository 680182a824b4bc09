/*
 * Fills in the limits, names and starting values for the modules that measure levels and calculate
 * with them. The upper limits of knee, hysteresis and limit come from Detector, so these controls
 * follow when its constants change. Choices without an explicit starting value begin at their
 * first name, so a detector starts with Peak, Compress and Amplitude.
 */
#include "dynamics/parameters/LevelParameterSets.h"

#include "dynamics/parameters/ValueCurves.h"

void DynamicsEngine::DetectorParameterSet::configureDefaults() {
    configureChoice(mode, 1, "Peak,RMS");
    configureShortTime(rmsWindow);
    configureChoice(purpose, Detector::Purpose::expandUp, "Compress,Expand Down,Expand Up");
    configureChoice(domain, Detector::decibelDomain, "Amplitude,dB");
    configureDecibels(knee, 0.0f, Detector::maxKneeDb, 0.0f);
    configureChoice(kneeStyle, Detector::KneeStyle::clipping, "Normal,Clipping");

    // The starting 1 is given on a scale from 0 to 1. The format then spreads the inner value over
    // -1 to 1 and shows it in percent.
    stereoLink.setRange(0.0f, 1.0f, 1.0f);
    stereoLink.format.setRange(-1.0f, 1.0f);
    stereoLink.format.setPlainCurve(percentOfPlusMinusOne, percentToPlusMinusOne);
    stereoLink.format.setUnitByName("%");

    configureDecibels(threshold, -60.0f, 60.0f, 0.0f);
    configureDecibels(hysteresis, 0.0f, Detector::maxHysteresisDb, 0.0f);
    // Runs from 1 to 100 and is shown as it is, whereas the main ratio is stored minus 1.
    configureRatio(ratio, 1.0f);
    // Starts at its highest value, unlike knee and hysteresis, which start at 0.
    configureDecibels(limit, 0.0f, Detector::maxLimitDb, Detector::maxLimitDb);
}

void DynamicsEngine::ConverterParameterSet::configureDefaults() {
    configureChoice(conversion, DBConverter::Conversion::dbToAmplGc,
                    "Ampl to dB,dB to Ampl,Ampl GC to dB,dB to Ampl GC");
}

void DynamicsEngine::TransferCurveParameterSet::configureDefaults() {
    configureChoice(function, TransferCurveProcessor::Function::power, "Exp,Power");
}

void DynamicsEngine::MixerParameterSet::configureDefaults() {
    mix.setRange(-1.0f, 1.0f, 0.0f);
}

void DynamicsEngine::OperatorParameterSet::configureDefaults() {
    using enum Mixer::Operation;
    // The names below follow the order of this list, so both have to be reordered together.
    operation.setValueList({maximum, minimum, multiply, divide});
    operation.setRange(multiply, minimum, maximum);
    operation.setValueNames("Maximize,Minimize,Multiply,Divide");
}

void DynamicsEngine::ConstantParameterSet::configureDefaults() {
    configureDecibels(value, -60.0f, 60.0f, 0.0f);
    value.format.setFormat(fineFormat);
}
