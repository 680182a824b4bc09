#pragma once

#include "dynamics/Processor.h"

/// Makes the nodes of one module for a processor, feeds their inputs from the module's targets, and binds their
/// settings to the module's parameter set.
class DynamicsEngine::Processor::ModuleBuilder {
public:
    ModuleBuilder(Processor& processor, ModuleKind kind, int index);

    /// Returns the node that gives the module's first output.
    wave::Producer& build();

private:
    wave::Producer& buildFilter();
    wave::Producer& buildSaturator();
    wave::Producer& buildCrossover();
    wave::Producer& buildDetector();
    wave::Producer& buildLinkedLevel();
    wave::Producer& buildConverter();
    wave::Producer& buildPeakHold();
    wave::Producer& buildAveragingFilter();
    wave::Producer& buildConvolver();
    wave::Producer& buildCapacitor();
    wave::Producer& buildTransferCurve();
    wave::Producer& buildMixer();
    wave::Producer& buildOperator();
    wave::Producer& buildDelay();
    wave::Producer& buildVCA();

    /// A node that the processor owns.
    template <typename Node, typename... Arguments>
    Node& make(Arguments&&... arguments);

    /// A router between two signals, switched by a parameter.
    template <typename Parameter>
    Router& makeSwitch(Parameter& selection, wave::Producer& first, wave::Producer& second);

    /// The signal of one of the module's targets.
    template <typename Target>
    [[nodiscard]] wave::Producer* signalOf(Target target) const;

    Processor& processor;
    ModuleKind kind;
    int index;
    const Layout& layout;
    Parameters& sets;
    ScopedBindings& bindings;
};
