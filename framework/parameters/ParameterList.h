#pragma once

#include "framework/parameters/AbstractPluginParameter.h"

#include <span>
#include <string>
#include <vector>

class BinaryDataWriter;
class PresetEntry;

/// An ordered list of borrowed parameters that can be read and set as one vector of values: the unit of presets,
/// undo steps and A/B states.
class ParameterList {
public:
    /// As the first index to write: the whole list.
    static constexpr int wholeList = -1;

    explicit ParameterList(GenericParameterOwner& owner) : owner(owner) {}

    GenericParameterOwner& getOwner() const { return owner; }

    /// Returns the parameter's position in the list.
    int appendParameter(AbstractPluginParameter& parameter);

    int size() const { return static_cast<int>(parameters.size()); }
    bool empty() const { return parameters.empty(); }
    AbstractPluginParameter& operator[](int position) const { return *parameters[static_cast<std::size_t>(position)]; }
    auto begin() const { return parameters.begin(); }
    auto end() const { return parameters.end(); }

    std::vector<float> getValues() const;
    /// Sets as many parameters as there are values for, in order. Does not allocate.
    void setValues(std::span<const float> values, ChangeFlags flags) const;
    /// True when the counts agree and no value differs by more than the float epsilon.
    bool valuesEqual(std::span<const float> values) const;

    /// The four characters that begin this list's preset files. The model gives its lists the product's.
    const std::string& getPresetMagic() const { return magic; }
    void setPresetMagic(std::string newMagic) { magic = std::move(newMagic); }

    /// False, and nothing changes, unless the file holds a whole preset block of that version.
    [[nodiscard]] bool loadPresetFile(const PresetEntry& entry, int expectedVersion);

    /// Writes a preset block. With a `first` index it rewrites only the parameters whose own index lies in
    /// [first, first + count), in a stream that is also readable and already holds a block of this list and version.
    [[nodiscard]] bool writePresetData(BinaryDataWriter& writer, int version, int first = wholeList,
                                       int count = 0) const;
    /// The same into a file, which is written whole when it is new. True once the file is closed.
    [[nodiscard]] bool writePresetFile(const PresetEntry& entry, int version, int first = wholeList,
                                       int count = 0) const;

private:
    GenericParameterOwner& owner;
    std::string magic;
    std::vector<AbstractPluginParameter*> parameters;
};
