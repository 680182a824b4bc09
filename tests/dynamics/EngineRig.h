/*
 * Builds a whole engine with its modulation matrix and a single processor, so that a test can set
 * parameters by name and text, connect modulation slots and render a signal. The rig is also the
 * factory from which the engine gets its stereo linkers. Settings made between two runs take
 * effect at the start of the next one.
 */
#pragma once

#include "dsp/wave/SubEnvironment.h"
#include "dynamics/GateLayout.h"
#include "dynamics/Processor.h"
#include "dynamics/StereoLinker.h"
#include "dynamics/parameters/Parameters.h"
#include "framework/modulation/parameters/ModulationMatrixOwner.h"
#include "tests/dynamics/NodeRig.h"

#include <stdexcept>
#include <string>

/// An engine at 48 kHz with one channel.
struct EngineRig : DynamicsEngine::StereoLinkerFactory {
    explicit EngineRig(const DynamicsEngine::Layout& engineLayout = gateLayout) : layout(engineLayout) {
        host.setSampleRate(NodeRig::rate);
        // The matrix is built from the modulation layout, so the layout has to be written first.
        DynamicsEngine::writeModulationLayout(layout, matrixOwner.getModulationLayout());
        matrix = std::make_unique<ModulationMatrix>(environment, matrixOwner.getModulationLayout());
        matrixOwner.setMatrix(matrix.get());
        engine.setUp(environment, *this);
        // The processor is made from an engine that is already set up.
        channel = std::make_unique<DynamicsEngine::Processor>(engine, 0);
        channel->input = &input;
        engine.resetParametersFromValues();
    }

    std::unique_ptr<DynamicsEngine::AbstractStereoLinker> createStereoLinker() override {
        return std::make_unique<DefaultStereoLinker>(environment);
    }

    AbstractPluginParameter& operator[](std::string_view name) const {
        for (int index = 0; index < engine.getNumParameters(); ++index) {
            if (engine.getParameter(index).getName() == name)
                return engine.getParameter(index);
        }
        // A misspelt name ends the test here and names itself, as does a slot beyond the last one
        // the engine has.
        throw std::invalid_argument(std::string{name});
    }

    /// Sets a parameter as a user would type it.
    void set(std::string_view name, std::string_view text) const {
        (*this)[name].setValue((*this)[name].textToValue(text).value(), ChangeFlags::none);
    }

    /// Takes the next slot.
    void connect(std::string_view source, std::string_view target) {
        // Slots count from 1, so the first call fills "Slot 1 Source" and "Slot 1 Target".
        const std::string slot = "Slot " + std::to_string(++slotsInUse);
        set(slot + " Source", source);
        set(slot + " Target", target);
    }

    Signal run(const Signal& signal) {
        // Without this the render could miss parameter changes that are still queued.
        engine.applyQueuedParameterChanges();
        return render(*channel, {{input, signal}});
    }

    // The order of the members matters: the engine is constructed from the layout and the matrix
    // owner, and the processor, declared after the engine, is destroyed before it.
    DynamicsEngine::Layout layout;
    wave::Environment host{256};
    wave::SubEnvironment environment{host};
    wave::Input input{environment};
    ModulationMatrixOwner matrixOwner;
    std::unique_ptr<ModulationMatrix> matrix;
    DynamicsEngine engine{layout, matrixOwner};
    std::unique_ptr<DynamicsEngine::Processor> channel;
    int slotsInUse = 0;
};
