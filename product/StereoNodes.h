#pragma once

#include "dsp/mixing/LevelPanConverter.h"
#include "dsp/mixing/MidSideConverter.h"
#include "product/NoctaStereoLinker.h"

/// The nodes that the two channels of a stereo gate share. Each has one output for each channel.
struct NoctaProcessor::StereoNodes {
    /// A level and a balance parameter as a gain for each channel.
    struct LevelPan : LevelPanConverter {
        LevelPan(wave::Environment& environment, FloatParamPluginParameter& level, FloatParamPluginParameter& pan)
            : LevelPanConverter(environment) {
            level.addTarget(gain);
            pan.addTarget(balance);
        }
    };

    explicit StereoNodes(NoctaProcessor& owner) : processor(owner) {}

    NoctaProcessor& processor;
    wave::Environment& environment = processor.getEnvironment();

    MidSideConverter inputEncoder{environment, MidSideConverter::Conversion::leftRightToMidSide};
    MidSideConverter sideChainEncoder{environment, MidSideConverter::Conversion::leftRightToMidSide};
    MidSideConverter outputDecoder{environment, MidSideConverter::Conversion::midSideToLeftRight};

    LevelPan inputLevelPan{environment, processor.inputLevel, processor.inputPan};
    LevelPan outputLevelPan{environment, processor.outputLevel, processor.outputPan};
    LevelPan wetLevelPan{environment, processor.wetLevel, processor.wetPan};
    LevelPan dryLevelPan{environment, processor.dryLevel, processor.dryPan};

    /// The side chain as it is heard while auditioning.
    NoctaStereoLinker auditionLinker{environment, processor, NoctaStereoLinker::Use::audition};
};
