#pragma once

#include "framework/modulation/ModulationMatrix.h"
#include "framework/modulation/parameters/ModulationTargetParameter.h"
#include "framework/parameters/IndexedPluginParameter.h"
#include "framework/parameters/sets/PluginParameterSet.h"

#include <span>
#include <string>

/// The five parameters that store one slot of a modulation matrix, so that presets, undo and automation treat a
/// routing like any other value.
class ModulationSlotParameterSet : public PluginParameterSet {
public:
    /// "Slot <number> <word>". Applying it writes the value into the matrix's slot.
    template <typename T>
    class Parameter : public IndexedPluginParameter<T> {
    public:
        using SlotSetter = void (*)(ModulationMatrix::Slot&, T);

        Parameter(ModulationSlotParameterSet& set, std::string_view word, SlotSetter setter);

        void applyValue(float value) override;

    private:
        const ModulationSlotParameterSet& set;
        SlotSetter setter;
    };

    /// These two store 0 for none and k + 1 for the matrix's source or target k.
    using SourceParameter = Parameter<int>;
    using TargetParameter = Parameter<int>;
    using BypassParameter = Parameter<bool>;
    using InvertParameter = Parameter<bool>;

    static constexpr int toChoice(int sourceOrTarget) { return sourceOrTarget + 1; }
    static constexpr int fromChoice(int choice) { return choice - 1; }

    static constexpr float defaultLevel = 0.5f;

    /// The names, which begin with that of "none", are borrowed.
    ModulationSlotParameterSet(GenericParameterOwner& owner, ModulationMatrixOwner& matrixOwner, int slot,
                               int levelTarget, std::span<const std::string> sourceNames,
                               std::span<const std::string> targetNames);

    void configureDefaults() override;

private:
    // Declared first: the parameters take their names from the slot's number.
    ModulationMatrixOwner& matrixOwner;
    int slot;

public:
    SourceParameter source;
    ModulationTargetParameter level;
    BypassParameter bypass;
    InvertParameter invert;
    TargetParameter target;
};

extern template class ModulationSlotParameterSet::Parameter<int>;
extern template class ModulationSlotParameterSet::Parameter<bool>;
