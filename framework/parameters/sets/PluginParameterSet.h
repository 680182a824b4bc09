#pragma once

#include "framework/parameters/ParameterList.h"

/// The parameters of one module, which a derived class holds as members.
///
/// The set is their owner, but passes registrations and changes on to its own owner, so that their indices
/// continue the root owner's numbering.
class PluginParameterSet : public GenericParameterOwner {
public:
    explicit PluginParameterSet(GenericParameterOwner& owner, std::string_view name = {});

    /// Sets up ranges, formats and defaults. The root owner calls it once everything is constructed.
    virtual void configureDefaults() {}

    /// Both sets must be of one class.
    void copyValuesFrom(const PluginParameterSet& other);
    void resetToDefaults();

    void beginParameterChange() override { owner.beginParameterChange(); }
    void endParameterChange() override { owner.endParameterChange(); }
    int getNumParameters() const override { return parameters.size(); }
    /// By position in this set, not by the parameter's own index.
    AbstractPluginParameter& getParameter(int index) const override { return parameters[index]; }
    int getSetId() const override { return setId; }
    void parameterChanged(int index, float value, ChangeFlags flags) override;
    int addParameter(AbstractPluginParameter& parameter) override;
    int registerSet(std::string_view name) override { return owner.registerSet(name); }

private:
    GenericParameterOwner& owner;
    int setId;
    ParameterList parameters;
};
